/*
 * Prompts for runs without an operator: messages and questions go to standard error with a
 * "vestrel:" prefix, each question is answered false, and input returns nothing.
 */
#include "app/consoleprompts.h"

#include <cstdio>

namespace app {

void ConsolePrompts::message(Icon /*icon*/, const QString& text) {
    std::fprintf(stderr, "vestrel: %s\n", text.toLocal8Bit().constData());
}

bool ConsolePrompts::question(Icon /*icon*/, const QString& text) {
    std::fprintf(stderr, "vestrel: %s (No)\n", text.toLocal8Bit().constData());
    return false;
}

std::optional<QString> ConsolePrompts::input(const QString& /*title*/, const QString& /*prompt*/,
                                             const QString& /*value*/) {
    return std::nullopt;
}

}  // namespace app
