/*
 * Turns one command line into one call of a run function and returns that function's result as the
 * exit code. The raw arguments are looked at first, because they decide which kind of Qt
 * application object is built. After that the help cases are answered, the shared context is
 * created, the switches valid for every command are taken out of the list, and the first remaining
 * word selects the function. All commands work on the same context, which carries the options, the
 * log and the prompter.
 */
#include "ChartApplication.h"
#include "CliContext.h"
#include "PdfOutput.h"
#include "app/ProcessSetup.h"

#include <QCoreApplication>
#include <cstdio>

namespace {

// One string literal, joined from its lines, that serves the help output, the usage errors in main
// and the message for an unknown command. It is printed with fputs or as a %s argument, not as a
// format string, so a percent sign in it needs no doubling. The command names here and the
// comparisons in main are separate lists: renaming a command means changing both.
const char* const Usage =
    "wbq-cli - Haushaltsbuch WBQ auf der Kommandozeile\n"
    "\n"
    "Aufruf: wbq-cli BEFEHL DATEI [Optionen]\n"
    "\n"
    "Befehle:\n"
    "  new FILE --client NAME      neue Datenbasis anlegen und anmelden\n"
    "                              (Passwort: erste Zeile der Standardeingabe)\n"
    "  info FILE [--accept-backup] [--client NAME]\n"
    "                              Datenbasis öffnen und Kennzahlen ausgeben\n"
    "                              (Passwort: erste Zeile der Standardeingabe)\n"
    "  passwd FILE                 Passwort ändern (altes und neues Passwort:\n"
    "                              erste und zweite Zeile der Standardeingabe)\n"
    "  demo FILE [--vouchers N] [--years Y] [--seed S]\n"
    "                              Beispiel-Datenbasis anlegen (Mandant \"Demo\",\n"
    "                              Passwort \"demo\")\n"
    "  list FILE accounts|kinds|groups|standing-orders\n"
    "                              Konten, Belegarten, Beleggruppen oder\n"
    "                              Daueraufträge auflisten\n"
    "  add-account FILE --number N [--bank-code B|--cash] [--remark R]\n"
    "       [--opening BETRAG --opening-date TT.MM.JJJJ] [--limit BETRAG]\n"
    "  set-opening FILE --account NUMMER [--opening BETRAG --opening-date TT.MM.JJJJ|\n"
    "       --no-opening] [--limit BETRAG|--no-limit]\n"
    "                              Anfangsbestand und Dispositionsrahmen eines Kontos\n"
    "  reconcile FILE --account NUMMER\n"
    "                              Kontostände laut Bank neben denen des Programms,\n"
    "                              erster Unterschied\n"
    "  forecast FILE --account NUMMER [--months N]\n"
    "                              Kontostand voraus aus den Daueraufträgen\n"
    "  add-kind FILE --name N --expense|--income [--symbol ID] [--remark R]\n"
    "  assign FILE --group G --kind K\n"
    "                              Belegart einer Gruppe zuordnen (Gruppe wird\n"
    "                              bei Bedarf angelegt)\n"
    "  book FILE --date TT.MM.JJJJ --kind NAME --account NUMMER --amount BETRAG\n"
    "       [--remark TEXT] [--special] [--duplicate yes|no]\n"
    "                              Beleg buchen (Richtung aus der Belegart)\n"
    "  transfer FILE --date TT.MM.JJJJ --from NUMMER --to NUMMER --amount BETRAG\n"
    "       [--remark TEXT]      Kontentransfer buchen\n"
    "  vouchers FILE [--node top100|month|quarter|year|unconfirmed|JJJJ.QN|JJJJ.MM]\n"
    "       [--kind NAME|--group NAME] [--search TEXT] [--account NUMMER]\n"
    "                              Belege auflisten, mit Summenzeile\n"
    "  add-standing-order FILE --name N --kind K --account A --amount BETRAG\n"
    "       --sequence month|quarter|halfyear|year --day T [--month M] [--inactive]\n"
    "  post-due FILE [--without-voucher ID] [--duplicate yes|no]\n"
    "                              fällige Daueraufträge buchen\n"
    "  export FILE --format excel|csv|xml|html|xlsx --out PFAD [--no-names]\n"
    "       [--separator semicolon|comma|tab|pipe] [Auswahl wie bei vouchers]\n"
    "                              Belege exportieren (ohne Auswahl: alle)\n"
    "  print FILE --out PFAD.html|PFAD.pdf [Auswahl wie bei vouchers]\n"
    "                              Druckseite der Belegliste schreiben\n"
    "  attach FILE --voucher ID --document PFAD\n"
    "                              Dokument (PDF, JPEG, PNG, WebP, TIFF bis 25 MB)\n"
    "                              zum Beleg aufbewahren, gibt seine Nummer aus\n"
    "  documents FILE [--voucher ID]\n"
    "                              Dokumente: Nummer, SHA-256, Name, Typ, Größe,\n"
    "                              Belege\n"
    "  document FILE --id N --out PFAD\n"
    "                              ein Dokument unverändert schreiben\n"
    "  detach FILE --voucher ID --document N\n"
    "                              Dokument vom Beleg entfernen\n"
    "  export-documents FILE --out PFAD.zip [Auswahl wie bei vouchers]\n"
    "                              Belegpaket für die Steuerberatung: Dokumente\n"
    "                              mit Verzeichnis Belege.csv und Belege.xlsx\n"
    "  import-csv FILE --account NUMMER --csv PFAD [--separator semicolon|comma|tab|pipe]\n"
    "       [--quote double|single|none] [--skip N] [--date-col N] [--amount-col N]\n"
    "       [--rem1 N] [--rem2 N] [--sign-col N] [--credit-col N] [--save-settings]\n"
    "       [--kind NAME] [--duplicate yes|no]\n"
    "       [--dry-run] [--detect]   Kontoauszug einlesen und buchen\n"
    "  import-statement FILE --statement PFAD [--account NUMMER] [--kind NAME]\n"
    "       [--dry-run] [--pending] [--no-transfers] [--take-opening]\n"
    "                              Kontoauszug der Bank (CAMT, auch ZIP, MT940)\n"
    "                              buchen, jeden Umsatz nur einmal; Umsätze mit\n"
    "                              einem anderen eigenen Konto als Kontentransfer\n"
    "  import-wbq FILE --source PFAD [--from TT.MM.JJJJ] [--to TT.MM.JJJJ]\n"
    "       [--kind NAME] [--duplicates]\n"
    "                              Belege einer anderen Datenbasis übernehmen\n"
    "                              (ihr Passwort: zweite Zeile der Standardeingabe)\n"
    "  move FILE --from NUMMER --to NUMMER [--kind NAME] [--delete-source]\n"
    "                              Belege eines Kontos auf ein anderes verschieben\n"
    "  rules FILE list|add --text T --kind K [--account NUMMER]|delete ID\n"
    "                              Zuordnungsregeln der Importe\n"
    "  budgets FILE list|add --group G --code SC --from TT.MM.JJJJ --to TT.MM.JJJJ\n"
    "       --amount BETRAG|copy ID|delete ID\n"
    "                              Budgets der Beleggruppen\n"
    "  budget-status FILE          die Balken des Budgetfensters\n"
    "  history FILE [--budget ID] [--cumulative] [--diff] [--current-year]\n"
    "                              die 13 Monate des Verlaufsfensters\n"
    "  pivot FILE                  Monatssummen je Budget\n"
    "  chart FILE --kind pie|bar|trend --out PFAD.png|.jpg|.gif [--width B --height H]\n"
    "       [--node ...] [--group NAME] [--search TEXT] [--account NUMMER]\n"
    "                              Grafik der Belege als Bilddatei\n"
    "  compact FILE                Datenbasis reorganisieren (komprimieren)\n"
    "  backup FILE [--anonymise]   komprimierte Sicherungskopie anlegen (Pfad\n"
    "                              auf der Standardausgabe)\n"
    "  calendar FILE --month JJJJ.MM [--account NUMMER] [--sums]\n"
    "                              Monatskalender der Belege\n"
    "  sudoku [--seed N]           ein Sudoku und seine Lösung (je 81 Zeichen)\n"
    "Befehle, die eine Datenbasis öffnen, lesen das Passwort aus der ersten Zeile\n"
    "der Standardeingabe.\n"
    "\n"
    "Optionen: --trace schreibt das Protokoll; --accept-backup öffnet auch eine\n"
    "Sicherungskopie (bei jedem Befehl, der eine Datenbasis öffnet); --help zeigt\n"
    "diesen Text.\n";

} // namespace

// The order of the steps matters: process setup, application object, context, options, global
// switches, dispatch. Each one relies on those before it.
int main(int argc, char* argv[]) {
    // Stays ahead of the application object, because process-wide settings that Qt reads while
    // building that object have no effect on it when they are made later.
    wbq::PrepareProcess();
    // laying out PDF pages needs the GUI module (offscreen, no display)
    bool pages = false;
    // Works on argv because no application object exists yet to supply the argument list. The
    // bound i + 1 < argc ensures that a word follows "--out", and it also keeps argv[1] from being
    // read when no command was given. For "wbq-cli print a.wbq --out p.pdf" argc is 5; at i = 3
    // the option matches, argv[4] ends in .pdf, and pages becomes true. With p.html it stays
    // false. For "tax" a .zip target counts as well, and toLower lets .PDF match too.
    for (int i = 1; i + 1 < argc; ++i)
        if ((qstrcmp(argv[1], "print") == 0 || qstrcmp(argv[1], "tax") == 0) &&
            qstrcmp(argv[i], "--out") == 0 &&
            (QByteArray(argv[i + 1]).toLower().endsWith(".pdf") ||
             (qstrcmp(argv[1], "tax") == 0 && QByteArray(argv[i + 1]).toLower().endsWith(".zip"))))
            pages = true;
    // charts are drawn by the widgets module (offscreen)
    const bool charts = argc > 1 && qstrcmp(argv[1], "chart") == 0;
    // Qt allows one application object per process, and its class cannot be changed afterwards, so
    // the choice falls here. For a chart the pages flag plays no part. The object keeps referring
    // to argc and argv, which live as long as main. It is declared before ctx and therefore
    // destroyed after it.
    const std::unique_ptr<QCoreApplication> app =
        charts ? wbq::charts::MakeChartApplication(argc, argv)
               : wbq::MakeToolApplication(argc, argv, pages);
    // Qt's default settings and standard paths are derived from these two names, so they are set
    // before the context is built. SettingsStore passes its own constants with the same values to
    // QSettings and does not depend on them.
    QCoreApplication::setOrganizationName(QStringLiteral("Pellmore Systems"));
    QCoreApplication::setApplicationName(QStringLiteral("WBQ"));

    // With the program name gone, the command is the first element. It stays in the list that the
    // run functions receive, in the place where QCommandLineParser expects the program name, so
    // the data file counts as positional argument 0.
    QStringList args = QCoreApplication::arguments();
    args.removeFirst();
    // The test for an empty list must come first, because first() may not be called on one. Help
    // is recognised only as the first word; "list --help" goes on to the command.
    if (args.isEmpty() || args.first() == QLatin1String("--help") ||
        args.first() == QLatin1String("-h") || args.first() == QLatin1String("help")) {
        // Help that was asked for is a result: standard output and Success. A call without
        // arguments is an error: standard error and UsageError. Both leave before the context
        // exists, so no options are read.
        std::fputs(Usage, args.isEmpty() ? stderr : stdout);
        return args.isEmpty() ? wbq::cli::UsageError : wbq::cli::Success;
    }

    // applicationFilePath needs the application object, so the context cannot be created any
    // earlier. It lives until main returns and is passed by reference to the command.
    wbq::cli::CliContext ctx(QCoreApplication::applicationFilePath());
    // Must run before the switch below: reading the options also sets the trace flag from the
    // stored value, which would otherwise overwrite what --trace has just turned on.
    ctx.app.readOptions();
    // removeAll finds the switch at any position, takes out repeats as well and returns how many
    // there were. The command's own parser therefore does not meet an option it does not know.
    // Tracing is switched on for this run only; nothing is written back to the settings.
    if (args.removeAll(QStringLiteral("--trace")) > 0) {
        ctx.app.log().setTrace(true);
        ctx.prompter.setTechnical(true);
    }
    // a restored backup copy: the question of the opening answered for
    // every command that opens a file
    if (args.removeAll(QStringLiteral("--accept-backup")) > 0)
        ctx.prompter.answer(QStringLiteral("Datenbasis dennoch öffnen?"), wbq::PromptAnswer::Yes);
    // A second test is needed because the switches have been removed since the first: "wbq-cli
    // --trace" passes the check above with one argument and arrives here with none. Without it,
    // first() below would be called on an empty list.
    if (args.isEmpty()) {
        std::fputs(Usage, stderr);
        return wbq::cli::UsageError;
    }
    // The runs that returned above, with the help text or a usage error, write neither this line
    // nor the closing one.
    ctx.app.log().WriteLog(QStringLiteral("INFO: Application started..."));

    // A copy of the word, not a removal: args still begins with the command when it is handed on.
    const QString command = args.first();
    // The starting value is the result for an unknown command, since the last branch only prints
    // its message and leaves rc alone.
    int rc = wbq::cli::UsageError;
    // The comparisons are exact and respect case, so "List" is unknown, and "document" and
    // "documents" cannot be mistaken for each other whatever the order of the branches.
    if (command == QLatin1String("new"))
        rc = wbq::cli::runNew(ctx, args);
    else if (command == QLatin1String("info"))
        rc = wbq::cli::runInfo(ctx, args);
    else if (command == QLatin1String("passwd"))
        rc = wbq::cli::runPasswd(ctx, args);
    else if (command == QLatin1String("demo"))
        rc = wbq::cli::runDemo(ctx, args);
    else if (command == QLatin1String("list"))
        rc = wbq::cli::runList(ctx, args);
    else if (command == QLatin1String("add-account"))
        rc = wbq::cli::runAddAccount(ctx, args);
    else if (command == QLatin1String("add-kind"))
        rc = wbq::cli::runAddKind(ctx, args);
    else if (command == QLatin1String("assign"))
        rc = wbq::cli::runAssign(ctx, args);
    else if (command == QLatin1String("book"))
        rc = wbq::cli::runBook(ctx, args);
    else if (command == QLatin1String("transfer"))
        rc = wbq::cli::runTransfer(ctx, args);
    else if (command == QLatin1String("vouchers"))
        rc = wbq::cli::runVouchers(ctx, args);
    else if (command == QLatin1String("post-due"))
        rc = wbq::cli::runPostDue(ctx, args);
    else if (command == QLatin1String("add-standing-order"))
        rc = wbq::cli::runAddStandingOrder(ctx, args);
    else if (command == QLatin1String("export"))
        rc = wbq::cli::runExport(ctx, args);
    else if (command == QLatin1String("print"))
        rc = wbq::cli::runPrint(ctx, args);
    else if (command == QLatin1String("compact"))
        rc = wbq::cli::runCompact(ctx, args);
    else if (command == QLatin1String("backup"))
        rc = wbq::cli::runBackup(ctx, args);
    else if (command == QLatin1String("sudoku"))
        rc = wbq::cli::runSudoku(ctx, args);
    else if (command == QLatin1String("calendar"))
        rc = wbq::cli::runCalendar(ctx, args);
    else if (command == QLatin1String("import-csv"))
        rc = wbq::cli::runImportCsv(ctx, args);
    else if (command == QLatin1String("budgets"))
        rc = wbq::cli::runBudgets(ctx, args);
    else if (command == QLatin1String("budget-status"))
        rc = wbq::cli::runBudgetStatus(ctx, args);
    else if (command == QLatin1String("history"))
        rc = wbq::cli::runHistory(ctx, args);
    else if (command == QLatin1String("chart"))
        rc = wbq::cli::runChart(ctx, args);
    else if (command == QLatin1String("pivot"))
        rc = wbq::cli::runPivot(ctx, args);
    else if (command == QLatin1String("attach"))
        rc = wbq::cli::runAttach(ctx, args);
    else if (command == QLatin1String("documents"))
        rc = wbq::cli::runDocuments(ctx, args);
    else if (command == QLatin1String("document"))
        rc = wbq::cli::runDocument(ctx, args);
    else if (command == QLatin1String("detach"))
        rc = wbq::cli::runDetach(ctx, args);
    else if (command == QLatin1String("export-documents"))
        rc = wbq::cli::runExportDocuments(ctx, args);
    else if (command == QLatin1String("tax-lines"))
        rc = wbq::cli::runTaxLines(ctx, args);
    else if (command == QLatin1String("set-tax"))
        rc = wbq::cli::runSetTax(ctx, args);
    else if (command == QLatin1String("labour"))
        rc = wbq::cli::runLabour(ctx, args);
    else if (command == QLatin1String("tax"))
        rc = wbq::cli::runTax(ctx, args);
    else if (command == QLatin1String("rules"))
        rc = wbq::cli::runRules(ctx, args);
    else if (command == QLatin1String("set-opening"))
        rc = wbq::cli::runSetOpening(ctx, args);
    else if (command == QLatin1String("reconcile"))
        rc = wbq::cli::runReconcile(ctx, args);
    else if (command == QLatin1String("forecast"))
        rc = wbq::cli::runForecast(ctx, args);
    else if (command == QLatin1String("import-statement"))
        rc = wbq::cli::runImportStatement(ctx, args);
    else if (command == QLatin1String("import-wbq"))
        rc = wbq::cli::runImportWbq(ctx, args);
    else if (command == QLatin1String("move"))
        rc = wbq::cli::runMove(ctx, args);
    else
        std::fprintf(stderr, "Unbekannter Befehl: %s\n\n%s", qPrintable(command), Usage);

    // Every path through the chain meets here, the unknown command included, so a started line is
    // followed by a closed line whenever the command returns normally.
    ctx.app.log().WriteLog(QStringLiteral("INFO: Application closed..."));
    // Returning, rather than calling exit, lets the destructors run: first the context, then the
    // application object.
    return rc;
}
