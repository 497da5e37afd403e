#pragma once

namespace tilivakka::platform {

/// Qt's own dialogs (Print, Open, Save, the overwrite question) in Finnish, whatever the locale,
/// as the program speaks Finnish: Qt's translation from where Qt keeps them. Lives as long as the
/// application; false when the translation is not installed, and Qt's dialogs stay in English.
bool installFinnishQtTranslation();

}  // namespace tilivakka::platform
