#pragma once

namespace kelvarin {

// What the web view needs before the application object exists.
void PrepareWebEngine();

}  // namespace kelvarin
