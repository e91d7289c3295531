#pragma once

#include <QString>
#include <stdexcept>

namespace report {

// Every failure of the engine that reaches the caller: a template that is not readable, a printer
// that is not there, an object of the wrong kind. The text is meant for the operator as it stands.
class Error : public std::runtime_error {
public:
    explicit Error(const QString& text);
    QString text() const { return text_; }

private:
    QString text_;
};

}  // namespace report
