/*
 * Turns the host's command-line words into an Options value and holds the Polish usage text.
 * ParseOptions takes the command from the first word, walks the flags once while storing and
 * checking their values, and then tests whether the flags given fit the command and each other.
 * Because that second stage waits for the whole line, flags may follow the command word in any
 * order. A failure in either stage gives nullopt and a Polish message in error. Nothing here opens
 * a file or contacts a server.
 */
#include "host/cli.h"

#include <charconv>
#include <cstdlib>

#include "host/report.h"

namespace kalmira::host {

namespace {
// Succeeds only if strtod used up the whole string: "0.5x" stops at the x and fails. An empty
// string needs its own test, since strtod then leaves end on the terminator. Words such as "nan"
// and "inf" do parse, so the caller has to check the range.
bool ParseDouble(const std::string& s, double& out) {
  char* end = nullptr;
  out = std::strtod(s.c_str(), &end);
  return !s.empty() && end && *end == '\0';
}
// The whole string must be a number that fits T. Unlike strtod, from_chars refuses leading spaces
// and a plus sign, and takes a minus only for signed types. On failure out may already have
// changed: "12x" stores 12 and returns false.
template <class T>
bool ParseInt(const std::string& s, T& out) {
  auto [p, ec] = std::from_chars(s.data(), s.data() + s.size(), out);
  return ec == std::errc() && p == s.data() + s.size();
}
}  // namespace

#ifndef _WIN32
// Skips the program name, so argc must be at least 1. ParseOptions relies on this when it looks
// for the command word at index 0.
std::vector<std::string> ProgramArguments(int argc, char** argv) { return {argv + 1, argv + argc}; }
#endif

const char* Usage() {
  // One literal joined from adjacent pieces, with the history paragraph chosen by platform, so the
  // caller has nothing to free. The Windows text contains percent signs and must not serve as a
  // printf format. Defaults, limits and exit codes are repeated here by hand and need changing
  // together with the code behind them.
  return "użycie:\n"
         "  kalmira-host [--patient P] [--module PATH] [--history FILE] [--trace]\n"
         "      okno główne: ustawienia, treningi, wcześniejsze wyniki i postępy\n"
         "  kalmira-host --headless --simulate P [--seed N] [--snapshots DIR] [--patient NAME]\n"
         "               [--module PATH] [--history FILE]\n"
         "      jeden cały trening na wirtualnym zegarze z symulowanym pacjentem, który odpowiada\n"
         "      poprawnie z prawdopodobieństwem P (0..1); wyniki jako jeden wiersz JSON\n"
         "  kalmira-host history [--patient P] [--csv | --xlsx FILE] [--include-simulated] [--history FILE]\n"
         "      zapisane treningi jako tabela, CSV albo arkusz .xlsx (symulowane tylko z --include-simulated)\n"
         "  kalmira-host history --deleted | --undelete ID [--history FILE]\n"
         "      usunięte treningi z numerami; --undelete przywraca trening o numerze ID\n"
         "  kalmira-host history --copy-to postgresql://UŻYTKOWNIK@SERWER/BAZA [--history FILE]\n"
         "      kopiuje historię z pliku na serwer (powtórzone nie tworzy podwójnych wpisów)\n"
         "  kalmira-host progress --patient P --png FILE [--size WxH] [--include-simulated] [--history FILE]\n"
         "      wykres osiągniętego poziomu i odsetka poprawnych odpowiedzi\n"
         "  kalmira-host report --patient P --pdf FILE [--from RRRR-MM-DD] [--to RRRR-MM-DD] [--history FILE]\n"
         "      karta pacjenta (PDF): okres, wykres postępów, tabela treningów i podsumowanie\n"
#ifdef _WIN32
         "Historia wyników: %APPDATA%\\Kalmira\\kalmira-history.jsonl (albo plik poprzedniej wersji obok\n"
         "programu, dopóki tamtego nie ma); treningi symulowane: kalmira-simulated.jsonl w tym samym\n"
         "folderze, chyba że podano --history.\n";
#else
         "Historia wyników: $XDG_DATA_HOME/kalmira/history.sqlite (inaczej ~/.local/share/kalmira/);\n"
         "treningi symulowane: simulated.sqlite w tym samym folderze, chyba że podano --history.\n"
         "--history postgresql://UŻYTKOWNIK@SERWER/BAZA (albo \"history = …\" w $XDG_CONFIG_HOME/kalmira/host.conf)\n"
         "wybiera wspólną historię na serwerze PostgreSQL; hasło libpq bierze z ~/.pgpass lub PGPASSFILE, nigdy z\n"
         "adresu. Treningi, których serwer nie przyjmie, czekają w spool.sqlite i są wysyłane, gdy odpowie.\n"
#endif
         "Klawisze w ćwiczeniu (litery, Spacja, Enter, + i * gdy w ustawieniach zaznaczono klawiaturę):\n"
         "  D lub T  dobrze            N lub Z  źle               M  minął czas na odpowiedź\n"
         "  Spacja   dźwięk jeszcze raz                           Enter  odpowiedź dana (tryb samodzielny)\n"
         "  Pause    przerwa i powrót  Esc  koniec treningu, drugi Esc zamyka okno ćwiczenia\n"
         "  * na klawiaturze numerycznej  tempo                   + na klawiaturze numerycznej  pomiń zadanie\n"
         "Kody wyjścia:\n"
         "  0 wykonano   1 plik historii nie istnieje   2 nie można użyć historii, modułu albo pliku wyjściowego\n"
         "  3 nie ma ekranu na okno (bez okna: kalmira-host --headless --simulate P)\n"
         "  4 symulowany trening bez wyników   5 symulowany trening utknął   6 trening nie został zapisany\n"
         "  7 nie ma takiego pacjenta albo usuniętego treningu   64 błędne wywołanie\n";
}

// On nullopt, error holds the message; on success error is left untouched. A repeated flag that
// takes a value keeps the last one.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
  Options o;
  // Kept outside Options because neither flag means anything alone; after the loop the pair
  // becomes Command::Simulate.
  bool headless = false, simulate = false;
  std::size_t i = 0;
  // The command word counts only in first place; later on, "history" is an unknown argument.
  // Starting at i = 1 keeps the loop from seeing it again.
  if (!args.empty() && args[0] == "history") o.command = Command::History, i = 1;
  else if (!args.empty() && args[0] == "progress") o.command = Command::Progress, i = 1;
  else if (!args.empty() && args[0] == "report") o.command = Command::Report, i = 1;
  // Moves i onto the flag's value, and the loop's own ++i then steps past it. The next word is
  // taken as it stands, even if it looks like a flag: "--patient --csv" names the patient "--csv".
  auto value = [&](const std::string& flag) -> std::optional<std::string> {
    if (i + 1 >= args.size()) {
      error = flag + " wymaga wartości.";
      return std::nullopt;
    }
    return args[++i];
  };
  for (; i < args.size(); ++i) {
    const std::string& a = args[i];
    std::optional<std::string> v;
    // Returns at once, skipping the remaining words and the checks after the loop. A bad flag
    // placed before --help still fails first.
    if (a == "--help" || a == "-h") {
      o.command = Command::Help;
      return o;
    } else if (a == "--module") {
      if (!(v = value(a))) return std::nullopt;
      o.modulePath = *v;
    } else if (a == "--history") {
      if (!(v = value(a))) return std::nullopt;
      if (v->empty()) {
        error = "--history wymaga ścieżki pliku historii, a nie pustego tekstu.";
        return std::nullopt;
      }
      o.historyPath = *v;
    } else if (a == "--patient") {
      if (!(v = value(a))) return std::nullopt;
      // The name is stored and printed as UTF-8: bytes of another encoding would be kept as
      // they came and spoil the JSON line and the history.
      if (!IsValidUtf8(*v)) {
        error = "--patient: nazwa pacjenta \"" + VisibleText(*v) +
                "\" nie jest poprawnym tekstem UTF-8 (może terminal używa innego kodowania znaków?).";
        return std::nullopt;
      }
      o.patient = *v;
    } else if (a == "--csv") {
      o.csv = true;
    } else if (a == "--png") {
      if (!(v = value(a))) return std::nullopt;
      o.pngPath = *v;
    } else if (a == "--pdf") {
      if (!(v = value(a))) return std::nullopt;
      o.pdfPath = *v;
    } else if (a == "--copy-to") {
      if (!(v = value(a))) return std::nullopt;
      o.copyTo = *v;
    } else if (a == "--xlsx") {
      if (!(v = value(a))) return std::nullopt;
      o.xlsxPath = *v;
    } else if (a == "--from" || a == "--to") {
      if (!(v = value(a))) return std::nullopt;
      (a == "--from" ? o.fromDate : o.toDate) = *v;
    } else if (a == "--size") {
      if (!(v = value(a))) return std::nullopt;
      // Splits at the first x: "800x600" gives 800 and 600, while "800x600x2" fails because
      // "600x2" is not a number. The npos test must stay first, so that a missing x ends the
      // condition before the substr calls.
      std::size_t x = v->find('x');
      if (x == std::string::npos || !ParseInt(v->substr(0, x), o.pngWidth) ||
          !ParseInt(v->substr(x + 1), o.pngHeight) || o.pngWidth < 200 || o.pngHeight < 150 ||
          o.pngWidth > 8000 || o.pngHeight > 8000) {
        error = "--size przyjmuje SZEROKOŚĆxWYSOKOŚĆ od 200x150 do 8000x8000, a nie \"" + *v + "\".";
        return std::nullopt;
      }
    } else if (a == "--headless") {
      headless = true;
    } else if (a == "--simulate") {
      if (!(v = value(a))) return std::nullopt;
      // The range is written as a negated "inside" test so that NaN, which ParseDouble accepts, is
      // refused: its comparisons are all false.
      if (!ParseDouble(*v, o.shareRight) || !(o.shareRight >= 0 && o.shareRight <= 1)) {
        error = "--simulate przyjmuje prawdopodobieństwo poprawnej odpowiedzi od 0 do 1, a nie \"" + *v + "\".";
        return std::nullopt;
      }
      simulate = true;
    } else if (a == "--seed") {
      if (!(v = value(a))) return std::nullopt;
      // Unsigned, so "-5" is refused, and o.seed is set only once the whole value has parsed.
      unsigned s = 0;
      if (!ParseInt(*v, s)) {
        error = "--seed przyjmuje liczbę całkowitą, a nie \"" + *v + "\".";
        return std::nullopt;
      }
      o.seed = s;
    } else if (a == "--snapshots") {
      if (!(v = value(a))) return std::nullopt;
      o.snapshotsDir = *v;
    } else if (a == "--trace") {
      o.trace = true;
    } else if (a == "--include-simulated") {
      o.includeSimulated = true;
    } else if (a == "--deleted") {
      o.listDeleted = true;
    } else if (a == "--undelete") {
      if (!(v = value(a))) return std::nullopt;
      // Zero must stay refused, because the checks after the loop read an undeleteId of 0 as "no
      // --undelete given".
      if (!ParseInt(*v, o.undeleteId) || o.undeleteId <= 0) {
        error = "--undelete przyjmuje numer treningu (liczbę dodatnią), a nie \"" + *v + "\".";
        return std::nullopt;
      }
    } else {
      error = "nieznany argument \"" + a + "\".";
      return std::nullopt;
    }
  }
  // Runs before the other checks because it may change the command, and those below compare
  // against Simulate. Both flags together turn Window into Simulate; one alone is an error, as is
  // either one with history, progress or report.
  if (o.command == Command::Window && (headless || simulate)) {
    if (!(headless && simulate)) {
      error = headless ? "--headless wymaga --simulate P." : "--simulate działa tylko z --headless.";
      return std::nullopt;
    }
    o.command = Command::Simulate;
    if (o.patient.empty()) o.patient = "simulated";
  } else if (headless || simulate) {
    error = "--headless i --simulate nie pasują do tego polecenia.";
    return std::nullopt;
  }
  // An empty value counts as missing, so --png "" ends here as well.
  if (o.command == Command::Progress && (o.patient.empty() || o.pngPath.empty())) {
    error = "progress wymaga --patient P i --png FILE.";
    return std::nullopt;
  }
  if (o.command == Command::Report && (o.patient.empty() || o.pdfPath.empty())) {
    error = "report wymaga --patient P i --pdf FILE.";
    return std::nullopt;
  }
  // Only the fit to the command is checked; the dates are passed on as typed, with their form
  // untested.
  if (o.command != Command::Report && (!o.pdfPath.empty() || !o.fromDate.empty() || !o.toDate.empty())) {
    error = "--pdf, --from i --to pasują tylko do polecenia report.";
    return std::nullopt;
  }
  if (!o.copyTo.empty() && (o.command != Command::History || !o.patient.empty() || o.csv || !o.xlsxPath.empty() ||
                            o.listDeleted || o.undeleteId)) {
    error = "--copy-to pasuje tylko do polecenia history, bez innych opcji poza --history.";
    return std::nullopt;
  }
  // Searching backwards from position 0 can match only at the start, which makes this a prefix
  // test.
  if (!o.copyTo.empty() && o.copyTo.rfind("postgresql://", 0) != 0 && o.copyTo.rfind("postgres://", 0) != 0) {
    // Not echoed: an address may carry a password.
    error = "--copy-to przyjmuje adres serwera zaczynający się od postgresql:// (albo postgres://).";
    return std::nullopt;
  }
  // With --csv present the message names that clash, whatever the command.
  if (!o.xlsxPath.empty() && (o.command != Command::History || o.csv)) {
    error = o.csv ? "--xlsx i --csv wykluczają się." : "--xlsx pasuje tylko do polecenia history.";
    return std::nullopt;
  }
  if (o.command != Command::Progress && !o.pngPath.empty()) {
    error = "--png pasuje tylko do polecenia progress.";
    return std::nullopt;
  }
  if (o.command != Command::History && (o.undeleteId || o.listDeleted)) {
    error = "--undelete i --deleted pasują tylko do polecenia history.";
    return std::nullopt;
  }
  if (o.command == Command::Simulate && o.includeSimulated) {
    error = "--include-simulated nie pasuje do --headless --simulate.";
    return std::nullopt;
  }
  // Window is still the command here if --headless and --simulate were both absent, so "--seed 5"
  // alone is refused.
  if (o.command != Command::Simulate && (o.seed || !o.snapshotsDir.empty())) {
    error = "--seed i --snapshots pasują tylko do --headless --simulate.";
    return std::nullopt;
  }
  return o;
}

}  // namespace kalmira::host
