#pragma once

class QString;
class QWebEngineView;

namespace kelvarin {

// Sends the web view to `address` without waiting for the page; throws the
// platform's error when the address cannot be read as one. An address
// without a scheme is completed as a browser's address bar would.
void Navigate(QWebEngineView* view, const QString& address);

// Navigate to the maker's start page.
void NavigateToStartPage(QWebEngineView* view);

}  // namespace kelvarin
