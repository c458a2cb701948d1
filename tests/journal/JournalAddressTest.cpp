// Where the journal is: the address forms and the order in which configuration is read.

#include "journal/JournalAddress.h"
#include "journal/JournalConfig.h"
#include "journal/JournalCsv.h"
#include "journal/JournalDates.h"
#include "journal/JournalError.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <ctime>

#include <cstdlib>

TEST(JournalAddress, ReadsTheSqliteAndPostgresqlForms) {
    auto file = JournalAddress::parse("sqlite:/var/lib/shop/journal.sqlite");
    ASSERT_TRUE(file);
    EXPECT_EQ(file->backend, JournalAddress::Backend::Sqlite);
    EXPECT_EQ(file->file, "/var/lib/shop/journal.sqlite");
    EXPECT_EQ(JournalAddress::parse("sqlite:///tmp/j.sqlite")->file, "/tmp/j.sqlite");
    EXPECT_EQ(JournalAddress::parse("sqlite:j.sqlite")->file, "j.sqlite");

    auto socket = JournalAddress::parse("postgresql:///tavrolab?host=/run/postgresql");
    ASSERT_TRUE(socket);
    EXPECT_EQ(socket->backend, JournalAddress::Backend::Postgres);
    EXPECT_EQ(socket->database, "tavrolab");
    EXPECT_EQ(socket->host, "/run/postgresql");
    EXPECT_EQ(socket->port, -1);

    auto full = JournalAddress::parse(
        "postgres://kassa:p%40ss%3Bword@db.shop.local:6432/%D0%B7%D0%B0%D0%BA%D0%B0%D0%B7%D1%8B"
        "?sslmode=require&connect_timeout=3");
    ASSERT_TRUE(full);
    EXPECT_EQ(full->user, "kassa");
    EXPECT_EQ(full->password, "p@ss;word");
    EXPECT_EQ(full->host, "db.shop.local");
    EXPECT_EQ(full->port, 6432);
    EXPECT_EQ(full->database, "заказы");
    ASSERT_EQ(full->options.size(), 2u);
    EXPECT_EQ(full->options[0], (std::pair<std::string, std::string>{"sslmode", "require"}));
    EXPECT_EQ(full->shown().find("p@ss"), std::string::npos); // no password in messages

    for (const char* bad : {"", "sqlite:", "mysql://x/y", "/home/journal.sqlite",
                            "postgresql://host/", "postgresql://host:99999/db",
                            "postgresql://host/db?sslmode", "postgresql://host/db?a%2=1",
                            // a setting must not smuggle in a second one
                            "postgresql://host/db?sslmode=require%20host%3Devil"}) {
        std::string reason;
        EXPECT_FALSE(JournalAddress::parse(bad, &reason)) << bad;
        EXPECT_FALSE(reason.empty()) << bad;
    }
}

TEST(JournalConfig, CommandLineThenEnvironmentThenDataFolderThenUserFile) {
    TempFolder dir;
    ::unsetenv("TAVROLAB_JOURNAL");
    ::unsetenv("TAVROLAB_SALESPERSON");
    const std::string home = std::getenv("XDG_DATA_HOME");

    JournalConfig none = JournalConfig::resolve(dir / "program");
    ASSERT_TRUE(none.address);
    EXPECT_EQ(none.address->file, std::filesystem::path(home) / "tavrolab" / "journal.sqlite");
    EXPECT_EQ(none.salesperson, JournalConfig::loginName());

    dir.writeBytes("program/config/journal.conf",
                   "# the shop's server\n"
                   "journal = postgresql:///shop?host=/run/postgresql  # socket\n"
                   "salesperson = Иванова Мария\n");
    JournalConfig file = JournalConfig::resolve(dir / "program");
    EXPECT_EQ(file.address->database, "shop");
    EXPECT_EQ(file.salesperson, "Иванова Мария");

    ::setenv("TAVROLAB_JOURNAL", "sqlite:/tmp/env.sqlite", 1);
    ::setenv("TAVROLAB_SALESPERSON", "Петров", 1);
    JournalConfig env = JournalConfig::resolve(dir / "program");
    EXPECT_EQ(env.address->file, "/tmp/env.sqlite");
    EXPECT_EQ(env.salesperson, "Петров");

    EXPECT_EQ(JournalConfig::resolve(dir / "program", "sqlite:/tmp/cli.sqlite").address->file,
              "/tmp/cli.sqlite");
    EXPECT_FALSE(JournalConfig::resolve(dir / "program", "off").address);
    try {
        JournalConfig::resolve(dir / "program", "journal.sqlite");
        ADD_FAILURE() << "a bad address was taken";
    } catch (const JournalError& e) {
        EXPECT_EQ(e.kind(), JournalError::BadAddress);
        EXPECT_NE(std::string(e.what()).find("--journal"), std::string::npos);
    }
    ::unsetenv("TAVROLAB_JOURNAL");
    ::unsetenv("TAVROLAB_SALESPERSON");
}

TEST(JournalCsv, QuotesWhatNeedsItAndWritesMoneyWithAComma) {
    JournalOrder o;
    o.number = 42;
    o.placedAt = 1773136800; // 2026-03-10 10:00 UTC
    o.utcOffset = 3 * 3600;
    o.customer = "ООО \"Шкаф; и Ко\"";
    o.phone = "+7 912";
    o.address = "строка\nвторая";
    o.system = "Ловен";
    o.doors = 2;
    o.totalKopecks = 123456789;
    o.status = "Принят";
    o.salesperson = "Анна";
    const std::string csv = journalcsv::orders({o});
    EXPECT_EQ(csv, "\xEF\xBB\xBF"
                   "Номер;Дата;Клиент;Телефон;Адрес;Система;Дверей;Итого, руб.;Статус;Продавец\r\n"
                   "00042;10.03.2026 13:00;\"ООО \"\"Шкаф; и Ко\"\"\";+7 912;\"строка\nвторая\";"
                   "Ловен;2;1234567,89;Принят;Анна\r\n");
    EXPECT_EQ(journalcsv::money(5), "0,05");
    EXPECT_EQ(journalcsv::money(-150), "-1,50");
    EXPECT_EQ(journalcsv::money(INT64_MIN), "-92233720368547758,08");
    EXPECT_EQ(journaldates::isoTime(1773136800, -(3 * 3600 + 1800)), "2026-03-10T06:30:00-03:30");
}

TEST(JournalDates, TimesAndDaysAreThoseOfTheLocalClock) {
    // Read against the C library's own local time, so that the test holds in any zone (the
    // journal's tests run again east and west of UTC, where a sign slip shows).
    auto local = [](int64_t t, const char* format) {
        const std::time_t tt = static_cast<std::time_t>(t);
        std::tm tm{};
        ::localtime_r(&tt, &tm);
        char text[64];
        std::strftime(text, sizeof text, format, &tm);
        return std::string(text);
    };
    for (const int64_t t : {int64_t{1773136800}, int64_t{1784800000}}) { // March and July 2026
        const int32_t offset = journaldates::utcOffsetAt(t);
        EXPECT_EQ(journaldates::shownTime(t, offset), local(t, "%d.%m.%Y %H:%M")) << t;
        std::string iso = local(t, "%Y-%m-%dT%H:%M:%S%z"); // "+0300" → "+03:00"
        iso.insert(iso.size() - 2, ":");
        EXPECT_EQ(journaldates::isoTime(t, offset), iso) << t;
    }
    const int64_t day = *journaldates::localDayStart(2026, 3, 12);
    EXPECT_EQ(local(day, "%d.%m.%Y %H:%M:%S"), "12.03.2026 00:00:00");
    EXPECT_EQ(*journaldates::parseDay("2026-03-12", true) - day, 86400);
}
