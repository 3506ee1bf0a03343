#pragma once

#include "about_dialog.h"
#include "bulk_window_opener.h"
#include "main_window.h"
#include "splash_window.h"
#include "table_source.h"

#include <QStringList>

#include <memory>
#include <optional>

namespace kelvarin {

namespace platform {
class Application;
}

// The windows start-up builds while the splash window is up.
struct MainWindows {
    std::unique_ptr<MainWindow> mainWindow;
    AboutDialog* aboutDialog = nullptr;        // owned by mainWindow, as its Qt child
    bulk::BulkWindows* bulkWindows = nullptr;  // owned by mainWindow, as its Qt child
};

// Start-up is split into its steps so that the program block and the start-up
// benchmark run the very same code.

// Gives the application its title and icon.
void NameApplication(platform::Application& application);

// The exit status of a run that ends because of its command line or because
// its table cannot be read.
inline constexpr int kStartFailureStatus = 2;

// Prints the help or the version when the command line asks for one; the
// exit status then, else nothing. Before the application exists.
std::optional<int> AnswerInformationRequest(int argc, char** argv);

// Reads the table files that `arguments` (those after the program name)
// choose, for the main window to use; without such arguments, the built-in
// table. Nothing, after the error box and standard error have shown the
// reason, when the command line is wrong or a table cannot be read: the
// program then ends with kStartFailureStatus without opening a window.
std::optional<TableSource> ChooseTables(platform::Application& application,
                                        const QStringList& arguments);

// Shows the splash window and paints it before any event loop runs.
std::unique_ptr<SplashWindow> ShowSplash(platform::Application& application);

// Creates the main window (which loads its table from `tables`, writes the
// settings file and requests the start page), the hidden about box, which
// it hands to the main window, and what opens its bulk windows. `tables`
// must outlive the windows.
MainWindows CreateMainWindows(platform::Application& application, const TableSource& tables);

// Releases the splash window, then shows the main window, so that the two
// never appear together.
void ReplaceSplash(std::unique_ptr<SplashWindow> splash, MainWindow& mainWindow);

// Opens a bulk window for each file of numbers that `arguments` (those
// after the program name) name; a file that cannot be read gets its box.
void OpenNamedFiles(const MainWindows& windows, const QStringList& arguments);

}  // namespace kelvarin
