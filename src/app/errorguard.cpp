#include "app/errorguard.h"

#include <QString>

#include "app/prompts.h"

namespace app {

void showError(Prompts& prompts, const std::exception& error) {
    // Every error of ours (database, settings file, conversions) carries UTF-8 text.
    prompts.message(Icon::Error, QString::fromUtf8(error.what()));
}

void showUnknownError(Prompts& prompts) {
    prompts.message(Icon::Error, QStringLiteral("Unknown error"));
}

}  // namespace app
