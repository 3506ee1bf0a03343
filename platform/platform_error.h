#pragma once

#include <QString>

#include <stdexcept>

// An error raised by a platform service, carrying the text the user sees.
namespace kelvarin::platform {

class PlatformError : public std::runtime_error {
public:
    explicit PlatformError(const QString& text) : std::runtime_error(text.toStdString()) {}
    QString Text() const { return QString::fromUtf8(what()); }
};

}  // namespace kelvarin::platform
