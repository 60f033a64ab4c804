#pragma once

namespace wbq::gui::texts {

// The terms of use, shared by the about box and the agreement; the package's
// copyright file and its AppStream data say the same in the same words (a
// test compares them).
inline constexpr const char* ProductName = "Trevisto (WBQ) – Haushaltsbuch";
inline constexpr const char* Property =
    "Dieses Programm ist Eigentum von Pellmore Systems. Es wird kostenlos weitergegeben und "
    "darf nur unverändert kopiert und weitergegeben werden.";
inline constexpr const char* Disclaimer =
    "Es wird ohne jede Gewährleistung bereitgestellt. Die Benutzung erfolgt auf eigene Gefahr; "
    "für Schäden, die durch die Benutzung des Programms entstehen, insbesondere für den "
    "Verlust von Daten, wird keine Haftung übernommen.";
inline constexpr const char* BackupAdvice =
    "Legen Sie regelmäßig Sicherungskopien Ihrer Datenbasis an.";
inline constexpr const char* MailAddress = "mailto:wbq@pellmore-systems.de";

} // namespace wbq::gui::texts
