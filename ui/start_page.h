#pragma once

class QWebEngineView;

namespace kelvarin {

// Sends the web view to the maker's start page without waiting for it;
// throws the platform's error when the view refuses the address at once.
void NavigateToStartPage(QWebEngineView* view);

}  // namespace kelvarin
