#pragma once

namespace wbq::gui {

// Makes every text that Qt itself shows German: the file dialogs' buttons,
// the names of keys in menus ("Strg+N"), standard context menus. Loads Qt's
// German translations (Debian qt6-translations-l10n) and makes German the
// default locale unless the system speaks German already. Returns false when
// the translations are not installed (the program then shows Qt's English).
bool InstallGermanTranslations();

} // namespace wbq::gui
