#pragma once

class QCoreApplication;

namespace kelvarin::platform {

// Makes Qt speak Chinese, as the program's own texts do whatever the
// user's locale: Qt's words on its boxes and dialogs, and the locale that
// Qt and the web engine's own pages follow. A missing catalogue leaves
// Qt's English words.
void SpeakChinese(QCoreApplication& application);

}  // namespace kelvarin::platform
