#pragma once

namespace wbq::gui::texts {

// Texts shared by the about box and the agreement.
inline constexpr const char* ProductName = "Trevisto (WBQ) – Haushaltsbuch";
inline constexpr const char* Property =
    "Dieses Programm ist Eigentum von Pellmore Systems. Es wird kostenlos als Freeware "
    "weitergegeben und darf unverändert kopiert und weitergegeben werden.";
inline constexpr const char* Disclaimer =
    "Die Benutzung erfolgt auf eigene Gefahr. Für Schäden, die durch die Benutzung des "
    "Programms entstehen, insbesondere für den Verlust von Daten, wird keine Haftung "
    "übernommen. Legen Sie regelmäßig Sicherungskopien Ihrer Datenbasis an.";
inline constexpr const char* MailAddress = "mailto:wbq@pellmore-systems.de";

} // namespace wbq::gui::texts
