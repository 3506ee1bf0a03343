#pragma once

#include "bulk_window.h"
#include "scripted_desktop.h"
#include "table_source.h"

#include <QPointer>
#include <QString>

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

// Bulk windows driven through their widgets, every box and dialog answered
// by the test, files in a temporary folder.
namespace kelvarin::testing {

// Found, found through the lenient reading, several entries, not found,
// refused: each kind of row the table shows.
extern const std::vector<std::string> kBulkTexts;

// The lines of `texts`, each ended by LF.
std::string Lines(const std::vector<std::string>& texts);

class BulkWindowTest : public ::testing::Test {
protected:
    BulkWindowTest();
    ~BulkWindowTest() override;

    // A new window, shown; owned by the test until it closes itself.
    bulk::BulkWindow* NewWindow();
    // Writes `bytes` to `name` in the folder; the path.
    QString Write(const std::string& name, const std::string& bytes) const;
    QString PathOf(const std::string& name) const;
    // Waits until nothing runs in `window`; false after a minute.
    static bool Settle(bulk::BulkWindow& window);
    // A column of the table as shown, top to bottom.
    static std::vector<QString> Column(const bulk::BulkWindow& window, bulk::BulkColumn column);
    // What kelvarin-lookup --batch --lenient --format csv writes for these lines.
    std::string LookupCsv(const std::vector<std::string>& texts) const;

    ScriptedDesktop desktop_;
    TableSource tables_;
    std::filesystem::path directory_;
    QPointer<bulk::BulkWindow> window_;
};

}  // namespace kelvarin::testing
