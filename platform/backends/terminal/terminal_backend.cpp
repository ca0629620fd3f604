#include "platform/backends/terminal/terminal_backend.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <cstdint>
#include <cstdio>
#include <deque>
#include <vector>

#include "platform/clock.h"
#include "platform/host_poll.h"
#include "platform/key_pace.h"
#include "platform/keyboard.h"
#include "platform/mouse.h"
#include "platform/video.h"

static const char* const Cp437Glyphs[256] = {
    " ", "☺", "☻", "♥", "♦", "♣", "♠", "•", "◘", "○", "◙", "♂", "♀", "♪", "♫", "☼",  "►",  "◄", "↕",
    "‼", "¶", "§", "▬", "↨", "↑", "↓", "→", "←", "∟", "↔", "▲", "▼", " ", "!", "\"", "#",  "$", "%",
    "&", "'", "(", ")", "*", "+", ",", "-", ".", "/", "0", "1", "2", "3", "4", "5",  "6",  "7", "8",
    "9", ":", ";", "<", "=", ">", "?", "@", "A", "B", "C", "D", "E", "F", "G", "H",  "I",  "J", "K",
    "L", "M", "N", "O", "P", "Q", "R", "S", "T", "U", "V", "W", "X", "Y", "Z", "[",  "\\", "]", "^",
    "_", "`", "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n",  "o",  "p", "q",
    "r", "s", "t", "u", "v", "w", "x", "y", "z", "{", "|", "}", "~", "⌂", "Ç", "ü",  "é",  "â", "ä",
    "à", "å", "ç", "ê", "ë", "è", "ï", "î", "ì", "Ä", "Å", "É", "æ", "Æ", "ô", "ö",  "ò",  "û", "ù",
    "ÿ", "Ö", "Ü", "¢", "£", "¥", "₧", "ƒ", "á", "í", "ó", "ú", "ñ", "Ñ", "ª", "º",  "¿",  "⌐", "¬",
    "½", "¼", "¡", "«", "»", "░", "▒", "▓", "│", "┤", "╡", "╢", "╖", "╕", "╣", "║",  "╗",  "╝", "╜",
    "╛", "┐", "└", "┴", "┬", "├", "─", "┼", "╞", "╟", "╚", "╔", "╩", "╦", "╠", "═",  "╬",  "╧", "╨",
    "╤", "╥", "╙", "╘", "╒", "╓", "╫", "╪", "┘", "┌", "█", "▄", "▌", "▐", "▀", "α",  "ß",  "Γ", "π",
    "Σ", "σ", "µ", "τ", "Φ", "Θ", "Ω", "δ", "∞", "φ", "ε", "∩", "≡", "±", "≥", "≤",  "⌠",  "⌡", "÷",
    "≈", "°", "∙", "·", "√", "ⁿ", "²", "■", " ",
};

const char* Cp437ToUtf8(unsigned char c) {
    return Cp437Glyphs[c];
}

static bool Started = false;
// A standard stream sent to a file while the program has the screen, and
// written out once the terminal is given back.
struct CapturedStream {
    int fd;          // terminal: STDOUT_FILENO or STDERR_FILENO
    int saved;       // terminal: the terminal, duplicated; -1 while not captured
    std::FILE* file; // terminal: what the program wrote meanwhile
};
static CapturedStream CapturedOutput = {STDOUT_FILENO, -1, nullptr};
static CapturedStream CapturedErrors = {STDERR_FILENO, -1, nullptr};
static int TerminalFd = STDOUT_FILENO; // where the screen is drawn: the terminal itself
static struct termios SavedTermios;
static std::string PendingInput;       // bytes read but not yet decoded
static std::vector<uint16_t> Shown;    // cells as the terminal shows them; empty: nothing drawn
static bool ShownTextMode = false;     // the terminal shows the text screen
static bool EverDrawn = false;         // the program has drawn and the terminal shows its screen
static uint32_t StartVideoChanges = 0; // VideoChangeCount when the backend started
static uint32_t ShownVideoChanges = 0;
static uint32_t ShownMouseChanges = 0;
static int64_t LastPresent = -1000;
static int64_t LoneEscSince = -1; // when a lone ESC began to wait for the rest of a sequence
static uint16_t TerminalButtons = 0;

// Decoded input held back until the keyboard's pace lets it in.
struct PacedTerminalInput {
    TerminalInput input; // terminal: a key or a mouse report
    int64_t due;         // terminal: clock ms from which it is fed in
};
static std::deque<PacedTerminalInput> PacedInput; // in the order the terminal sent it
static KeyPace TerminalPace;
static bool InWait = false; // the poll is the one of a wait for input

// The text screen's size: a smaller terminal would wrap and scroll it.
constexpr int NeededColumns = 80;
constexpr int NeededRows = 25;
// How often a terminal too small is measured again while the program waits.
constexpr int SizeCheckMs = 100;

// Redrawing faster than this gains nothing on a terminal.
constexpr int64_t TerminalFrameMs = 10;
// How long a lone ESC waits for the rest of a key sequence.
constexpr int64_t EscapeWaitMs = 25;

static void WriteAll(const std::string& text) {
    size_t done = 0;
    while (done < text.size()) {
        ssize_t written = write(TerminalFd, text.data() + done, text.size() - done);
        if (written <= 0) {
            return;
        }
        done += static_cast<size_t>(written);
    }
}

static void SetCharacterKey(char c, TerminalInput& input) {
    input.isKey = KeyStrokeForCharacter(c, input.stroke);
}

// A control character from the terminal: Ctrl with the key that gives it.
static void SetControlKey(unsigned char c, TerminalInput& input) {
    KeyStroke stroke;
    input.isKey = true;
    switch (c) {
    case 0x7F:
        stroke.scan = 0x0E; // the terminal's Backspace
        break;
    case 0x09:
        stroke.scan = 0x0F;
        break;
    case 0x0D:
        stroke.scan = 0x1C;
        break;
    case 0x1B:
        stroke.scan = 0x01;
        break;
    case 0x00:
        stroke.scan = 0x03; // Ctrl+2 gives NUL
        stroke.ctrl = true;
        break;
    case 0x1C:
        stroke.scan = 0x2B;
        stroke.ctrl = true;
        break;
    case 0x1D:
        stroke.scan = 0x1B;
        stroke.ctrl = true;
        break;
    case 0x1E:
        stroke.scan = 0x07;
        stroke.ctrl = true;
        break;
    case 0x1F:
        stroke.scan = 0x0C;
        stroke.ctrl = true;
        break;
    default:
        KeyStrokeForCharacter(static_cast<char>('a' + c - 1), stroke);
        stroke.letter = false;
        stroke.ctrl = true;
        break;
    }
    input.stroke = stroke;
}

static void SetGreyKey(uint8_t scan, bool extended, int modifiers, TerminalInput& input) {
    input.isKey = true;
    input.stroke = KeyStroke{};
    input.stroke.scan = scan;
    input.stroke.extended = extended;
    // xterm's modifier parameter is 1 + (1 Shift, 2 Alt, 4 Ctrl).
    int bits = modifiers > 1 ? modifiers - 1 : 0;
    input.stroke.shift = (bits & 1) != 0;
    input.stroke.alt = (bits & 2) != 0;
    input.stroke.ctrl = (bits & 4) != 0;
}

static void DecodeTildeKey(int code, int modifiers, TerminalInput& input) {
    struct {
        int code;
        uint8_t scan;
        bool extended;
    } keys[] = {
        {1, 0x47, true},   {2, 0x52, true},   {3, 0x53, true},   {4, 0x4F, true},
        {5, 0x49, true},   {6, 0x51, true},   {7, 0x47, true},   {8, 0x4F, true},
        {11, 0x3B, false}, {12, 0x3C, false}, {13, 0x3D, false}, {14, 0x3E, false},
        {15, 0x3F, false}, {17, 0x40, false}, {18, 0x41, false}, {19, 0x42, false},
        {20, 0x43, false}, {21, 0x44, false}, {23, 0x57, false}, {24, 0x58, false},
    };
    for (const auto& key : keys) {
        if (key.code == code) {
            SetGreyKey(key.scan, key.extended, modifiers, input);
            return;
        }
    }
}

static void DecodeFinalKey(char final, int modifiers, TerminalInput& input) {
    struct {
        char final;
        uint8_t scan;
        bool extended;
    } keys[] = {
        {'A', 0x48, true},  {'B', 0x50, true},  {'C', 0x4D, true},  {'D', 0x4B, true},
        {'H', 0x47, true},  {'F', 0x4F, true},  {'P', 0x3B, false}, {'Q', 0x3C, false},
        {'R', 0x3D, false}, {'S', 0x3E, false},
    };
    if (final == 'Z') {
        SetGreyKey(0x0F, false, 2, input); // Shift+Tab
        return;
    }
    for (const auto& key : keys) {
        if (key.final == final) {
            SetGreyKey(key.scan, key.extended, modifiers, input);
            return;
        }
    }
}

// ESC [ < b ; x ; y M (press or motion) or m (release).
static void DecodeMouseReport(const std::vector<int>& numbers, char final, TerminalInput& input) {
    if (numbers.size() != 3) {
        return;
    }
    int code = numbers[0];
    if (code & 64) {
        return; // the wheel
    }
    input.isMouse = true;
    input.column = numbers[1];
    input.row = numbers[2];
    if (code & 32) {
        input.button = -1;
    } else {
        input.button = code & 3;
        input.pressed = final == 'M';
    }
}

// A CSI or SS3 sequence starting at `bytes[0]` (the ESC).
static size_t DecodeSequence(const std::string& bytes, TerminalInput& input) {
    bool ss3 = bytes[1] == 'O';
    bool mouse = !ss3 && bytes.size() > 2 && bytes[2] == '<';
    size_t at = mouse ? 3 : 2;
    std::vector<int> numbers;
    int number = -1;
    while (at < bytes.size()) {
        char c = bytes[at];
        if (c >= '0' && c <= '9') {
            number = (number < 0 ? 0 : number) * 10 + (c - '0');
            if (number > 100000) {
                number = 100000;
            }
        } else if (c == ';') {
            numbers.push_back(number < 0 ? 1 : number);
            number = -1;
        } else if (c >= 0x40 && c <= 0x7E) {
            numbers.push_back(number < 0 ? 1 : number);
            if (mouse) {
                DecodeMouseReport(numbers, c, input);
            } else if (c == '~') {
                DecodeTildeKey(numbers[0], numbers.size() > 1 ? numbers[1] : 1, input);
            } else {
                DecodeFinalKey(c, numbers.size() > 1 ? numbers[1] : 1, input);
            }
            return at + 1;
        } else if (c < 0x20 || c > 0x3F) {
            return at; // not a sequence after all: drop what came so far
        }
        ++at;
    }
    return 0;
}

static size_t Utf8Length(unsigned char lead) {
    if (lead >= 0xF0) {
        return 4;
    }
    if (lead >= 0xE0) {
        return 3;
    }
    if (lead >= 0xC0) {
        return 2;
    }
    return 1;
}

size_t DecodeTerminalInput(const std::string& bytes, bool complete, TerminalInput& input) {
    input = TerminalInput{};
    if (bytes.empty()) {
        return 0;
    }
    unsigned char first = static_cast<unsigned char>(bytes[0]);
    if (first == 0x1B) {
        if (bytes.size() == 1) {
            if (!complete) {
                return 0;
            }
            SetControlKey(first, input);
            return 1;
        }
        if (bytes[1] == '[' || bytes[1] == 'O') {
            size_t used = DecodeSequence(bytes, input);
            if (used == 0 && complete) {
                return bytes.size();
            }
            return used;
        }
        // ESC before a key: the terminal's way of sending Alt with it.
        size_t used = DecodeTerminalInput(bytes.substr(1), complete, input);
        if (used == 0) {
            return 0;
        }
        if (input.isKey) {
            input.stroke.alt = true;
            input.stroke.shift = false;
            input.stroke.letter = false;
        }
        return used + 1;
    }
    if (first < 0x20 || first == 0x7F) {
        SetControlKey(first, input);
        return 1;
    }
    if (first < 0x80) {
        SetCharacterKey(static_cast<char>(first), input);
        return 1;
    }
    size_t length = Utf8Length(first);
    if (bytes.size() < length && !complete) {
        return 0;
    }
    return length < bytes.size() ? length : bytes.size(); // no PC key for it
}

static void CaptureStream(CapturedStream& stream) {
    stream.file = std::tmpfile();
    if (stream.file == nullptr) {
        return;
    }
    std::fflush(stream.fd == STDOUT_FILENO ? stdout : stderr);
    stream.saved = dup(stream.fd);
    dup2(fileno(stream.file), stream.fd);
}

// Plain calls only, as GiveTerminalBack.
static void ReplayStream(CapturedStream& stream) {
    if (stream.file == nullptr) {
        return;
    }
    std::fflush(stream.fd == STDOUT_FILENO ? stdout : stderr);
    if (stream.saved >= 0) {
        dup2(stream.saved, stream.fd);
        close(stream.saved);
        stream.saved = -1;
    }
    int captured = fileno(stream.file);
    lseek(captured, 0, SEEK_SET);
    char buffer[512];
    ssize_t count = 0;
    while ((count = read(captured, buffer, sizeof buffer)) > 0) {
        if (write(stream.fd, buffer, static_cast<size_t>(count)) != count) {
            break;
        }
    }
    std::fclose(stream.file);
    stream.file = nullptr;
}

// A program killed from outside still gives the terminal back.
static void GiveTerminalBack();

static void RestoreTerminalAndDie(int signal) {
    GiveTerminalBack();
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

bool StartTerminalBackend(std::string& error) {
    if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) {
        error = "standard input and output must be a terminal";
        return false;
    }
    if (tcgetattr(STDIN_FILENO, &SavedTermios) != 0) {
        error = "cannot read the terminal's settings";
        return false;
    }
    struct termios raw = SavedTermios;
    raw.c_iflag &= ~(IGNBRK | BRKINT | PARMRK | ISTRIP | INLCR | IGNCR | ICRNL | IXON);
    raw.c_oflag &= ~OPOST;
    raw.c_lflag &= ~(ECHO | ECHONL | ICANON | ISIG | IEXTEN);
    raw.c_cflag |= CS8;
    raw.c_cc[VMIN] = 0;
    raw.c_cc[VTIME] = 0;
    if (tcsetattr(STDIN_FILENO, TCSAFLUSH, &raw) != 0) {
        error = "cannot set the terminal to raw mode";
        return false;
    }
    Started = true;
    EverDrawn = false;
    StartVideoChanges = VideoChangeCount;
    PendingInput.clear();
    PacedInput.clear();
    InitKeyPace(TerminalPace);
    Shown.clear();
    ShownTextMode = false;
    LastPresent = -1000;
    LoneEscSince = -1;
    TerminalButtons = 0;
    std::signal(SIGTERM, RestoreTerminalAndDie);
    std::signal(SIGHUP, RestoreTerminalAndDie);
    std::signal(SIGINT, RestoreTerminalAndDie);
    std::signal(SIGQUIT, RestoreTerminalAndDie);
    // What the program writes on standard output and error (a start-up
    // message, a run-time error) would land in the middle of the screen and go
    // with the alternate screen; it is kept and shown once the terminal is
    // given back.
    CaptureStream(CapturedOutput);
    TerminalFd = CapturedOutput.saved >= 0 ? CapturedOutput.saved : STDOUT_FILENO;
    if (isatty(STDERR_FILENO)) {
        CaptureStream(CapturedErrors);
    }
    // The alternate screen, so that the shell's lines are there again when
    // the program ends, and mouse reports with motion in the SGR form.
    WriteAll("\x1b[?1049h\x1b[?1003h\x1b[?1006h");
    InstallHostPoll(PollTerminalBackend);
    return true;
}

// Gives the terminal back. Plain calls only: this also runs in a signal
// handler. Leaving the alternate screen brings the shell's screen and its
// cursor back.
static void GiveTerminalBack() {
    if (!Started) {
        return;
    }
    static const char restore[] = "\x1b[?1006l\x1b[?1003l\x1b[0m\x1b[?25h\x1b[?1049l";
    size_t length = sizeof restore - 1;
    ssize_t written = write(TerminalFd, restore, length);
    (void)written;
    tcsetattr(STDIN_FILENO, TCSAFLUSH, &SavedTermios);
    ReplayStream(CapturedOutput);
    ReplayStream(CapturedErrors);
    TerminalFd = STDOUT_FILENO;
    Started = false;
}

// The PC's colour numbers (blue 1, green 2, red 4) in ANSI order (red 1, green 2, blue 4).
static int AnsiColour(int colour) {
    static const int Order[8] = {0, 4, 2, 6, 1, 5, 3, 7};
    return Order[colour & 7];
}

static std::string AttributeCodes(uint8_t attribute) {
    int foreground = attribute & 0x0F;
    int background = (attribute >> 4) & 0x07;
    bool bit7 = (attribute & 0x80) != 0;
    std::string codes = "\x1b[0;";
    codes +=
        std::to_string(foreground < 8 ? 30 + AnsiColour(foreground) : 90 + AnsiColour(foreground));
    codes += ';';
    if (bit7 && TextBrightBackgrounds) {
        codes += std::to_string(100 + AnsiColour(background));
    } else {
        codes += std::to_string(40 + AnsiColour(background));
        if (bit7) {
            codes += ";5";
        }
    }
    codes += 'm';
    return codes;
}

uint16_t TextMouseCell(uint16_t cell, bool brightBackgrounds) {
    uint8_t attribute = static_cast<uint8_t>(cell >> 8);
    uint8_t inverted = 0;
    if (brightBackgrounds) {
        inverted = static_cast<uint8_t>((attribute << 4) | (attribute >> 4));
    } else {
        // Three bits of background: the foreground's intensity is lost, the blink bit stays.
        inverted = static_cast<uint8_t>((attribute & 0x80) | ((attribute & 0x07) << 4) |
                                        ((attribute >> 4) & 0x07));
    }
    return static_cast<uint16_t>(inverted << 8 | (cell & 0xFF));
}

static void PresentTextScreen() {
    std::vector<uint16_t> cells(TextCells, TextCells + TextColumns * TextRows);
    if (MouseCursorShown()) {
        int column = MouseDriverX / 8;
        int row = MouseDriverY / 8;
        if (column >= 0 && column < TextColumns && row >= 0 && row < TextRows) {
            uint16_t& cell = cells[row * TextColumns + column];
            cell = TextMouseCell(cell, TextBrightBackgrounds);
        }
    }
    if (!VideoRefreshOn) {
        for (uint16_t& cell : cells) {
            cell = 0;
        }
    }
    std::string out = "\x1b[?25l";
    int lastAttribute = -1;
    int nextIndex = -1; // where the terminal's cursor stands after the last cell written
    for (int index = 0; index < TextColumns * TextRows; ++index) {
        if (!Shown.empty() && Shown[index] == cells[index]) {
            continue;
        }
        if (index != nextIndex) {
            out += "\x1b[" + std::to_string(index / TextColumns + 1) + ";" +
                   std::to_string(index % TextColumns + 1) + "H";
        }
        uint8_t attribute = cells[index] >> 8;
        if (attribute != lastAttribute) {
            out += AttributeCodes(attribute);
            lastAttribute = attribute;
        }
        out += Cp437ToUtf8(cells[index] & 0xFF);
        nextIndex = (index + 1) % TextColumns == 0 ? -1 : index + 1;
    }
    out += "\x1b[0m";
    bool cursorOn =
        VideoRefreshOn && (TextCursorStart & 0x20) == 0 && TextCursorStart <= TextCursorEnd;
    out += "\x1b[" + std::to_string(TextCursorRow + 1) + ";" +
           std::to_string(TextCursorColumn + 1) + "H";
    if (cursorOn) {
        out += "\x1b[?25h";
    }
    WriteAll(out);
    Shown = cells;
}

static bool ReadTerminal(int waitMs) {
    struct pollfd watch = {STDIN_FILENO, POLLIN, 0};
    if (poll(&watch, 1, waitMs) <= 0 || !(watch.revents & POLLIN)) {
        return false;
    }
    char buffer[256];
    ssize_t count = read(STDIN_FILENO, buffer, sizeof buffer);
    if (count <= 0) {
        return false;
    }
    PendingInput.append(buffer, static_cast<size_t>(count));
    return true;
}

// The terminal's size in cells; false when it does not say.
static bool TerminalSize(int& columns, int& rows) {
    struct winsize size = {};
    if (ioctl(TerminalFd, TIOCGWINSZ, &size) != 0 || size.ws_col == 0 || size.ws_row == 0) {
        return false;
    }
    columns = size.ws_col;
    rows = size.ws_row;
    return true;
}

static bool TerminalLargeEnough() {
    int columns = 0;
    int rows = 0;
    return !TerminalSize(columns, rows) || (columns >= NeededColumns && rows >= NeededRows);
}

// The text screen would wrap and scroll in a terminal smaller than itself:
// one line says what size is needed, and the program waits for it there.
// Ctrl-C ends the program meanwhile; other keys wait for it in order.
static void WaitForLargeTerminal() {
    int shownColumns = -1;
    int shownRows = -1;
    int columns = 0;
    int rows = 0;
    while (TerminalSize(columns, rows) && (columns < NeededColumns || rows < NeededRows)) {
        if (columns != shownColumns || rows != shownRows) {
            std::string message = "Make the terminal " + std::to_string(NeededColumns) + "x" +
                                  std::to_string(NeededRows) + " or larger (now " +
                                  std::to_string(columns) + "x" + std::to_string(rows) +
                                  "); Ctrl-C ends";
            if (static_cast<int>(message.size()) > columns) {
                message.resize(static_cast<size_t>(columns));
            }
            WriteAll("\x1b[?25l\x1b[0m\x1b[2J\x1b[1;1H" + message);
            shownColumns = columns;
            shownRows = rows;
        }
        size_t before = PendingInput.size();
        if (ReadTerminal(SizeCheckMs) && PendingInput.find('\x03', before) != std::string::npos) {
            RestoreTerminalAndDie(SIGINT);
        }
    }
    if (shownColumns >= 0) {
        // The message goes; everything is drawn again.
        WriteAll("\x1b[0m\x1b[2J");
        Shown.clear();
    }
}

// Draws what changed, at most once a frame unless `now` says otherwise.
static void PresentIfChanged(int64_t now, bool anyTime = false) {
    if (!EverDrawn && VideoChangeCount == StartVideoChanges) {
        return; // nothing drawn yet: the terminal keeps what it shows
    }
    bool textMode = VideoMode == VideoModeText;
    bool changed = Shown.empty() || textMode != ShownTextMode ||
                   VideoChangeCount != ShownVideoChanges || MouseDriverChanges != ShownMouseChanges;
    if (!changed || (!anyTime && now - LastPresent < TerminalFrameMs)) {
        return;
    }
    WaitForLargeTerminal();
    if (!EverDrawn || textMode != ShownTextMode) {
        // The first drawing clears the whole terminal, beyond the 80 x 25 cells too.
        WriteAll("\x1b[?25l\x1b[0m\x1b[2J");
        Shown.clear();
        EverDrawn = true;
    }
    ShownTextMode = textMode;
    ShownVideoChanges = VideoChangeCount;
    ShownMouseChanges = MouseDriverChanges;
    LastPresent = now;
    if (textMode) {
        PresentTextScreen();
    } else {
        Shown.assign(TextColumns * TextRows, 0);
        WriteAll("\x1b[?25l");
    }
}

static void ApplyMouse(const TerminalInput& input) {
    MoveMouseDriverTo((input.column - 1) * 8, (input.row - 1) * 8);
    uint16_t bit = input.button == 0 ? 1 : input.button == 2 ? 2 : 0;
    if (bit == 0) {
        return;
    }
    TerminalButtons = input.pressed ? (TerminalButtons | bit) : (TerminalButtons & ~bit);
    SetMouseDriverButtons(TerminalButtons);
}

void PresentTerminalBackend() {
    if (Started) {
        PresentIfChanged(ClockMilliseconds());
    }
}

void PollTerminalBackend() {
    if (!Started) {
        return;
    }
    int64_t now = ClockMilliseconds();
    PresentIfChanged(now);
    bool got = ReadTerminal(0);
    if (!got && PendingInput.empty()) {
        // Nothing to do: wait a little for a key instead of spinning.
        got = ReadTerminal(1);
    }
    bool escWaited = LoneEscSince >= 0 && now - LoneEscSince >= EscapeWaitMs;
    while (!PendingInput.empty()) {
        TerminalInput input;
        size_t used = DecodeTerminalInput(PendingInput, escWaited, input);
        if (used == 0) {
            if (LoneEscSince < 0) {
                LoneEscSince = now;
            }
            break;
        }
        LoneEscSince = -1;
        PendingInput.erase(0, used);
        if (input.isKey || input.isMouse) {
            PacedInput.push_back({input, PaceInput(TerminalPace, now, input.isKey)});
        }
    }
    // A paste arrives in one read: its keys go in one at a time. A press,
    // its release and the moves after them in one read go in one after the
    // other, each seen.
    CountPacePoll(TerminalPace);
    while (!PacedInput.empty() && PacedInput.front().due <= now) {
        TerminalInput input = PacedInput.front().input;
        bool button = input.isMouse && (input.button == 0 || input.button == 2);
        if (!InputMayGo(TerminalPace, button, MouseDriverReads, now, InWait)) {
            break;
        }
        PacedInput.pop_front();
        got = true;
        if (input.isKey) {
            StrikeKeyStroke(input.stroke, false, false, false);
        } else {
            ApplyMouse(input);
        }
        InputWent(TerminalPace, button, MouseDriverReads, now);
    }
    if (got) {
        PresentIfChanged(ClockMilliseconds());
    }
}

void CloseTerminalBackend() {
    if (Started && TerminalLargeEnough()) {
        // The screen as the program left it, even inside the frame time.
        PresentIfChanged(ClockMilliseconds(), true);
    }
    GiveTerminalBack();
}

void WaitTerminalInput(uint32_t milliseconds) {
    if (!Started) {
        return;
    }
    int64_t now = ClockMilliseconds();
    int64_t wait = milliseconds;
    if (LoneEscSince >= 0) {
        wait = std::min(wait, std::max<int64_t>(0, LoneEscSince + EscapeWaitMs - now));
    }
    bool drawable = EverDrawn || VideoChangeCount != StartVideoChanges;
    bool unshown = drawable && (Shown.empty() || (VideoMode == VideoModeText) != ShownTextMode ||
                                VideoChangeCount != ShownVideoChanges ||
                                MouseDriverChanges != ShownMouseChanges);
    if (unshown) {
        wait = std::min(wait, std::max<int64_t>(0, LastPresent + TerminalFrameMs - now));
    }
    if (!PacedInput.empty()) {
        wait = std::min(wait, std::max<int64_t>(0, PacedInput.front().due - now));
    }
    if (wait > 0 && PendingInput.empty()) {
        struct pollfd watch = {STDIN_FILENO, POLLIN, 0};
        poll(&watch, 1, int(wait));
    }
    InWait = true;
    PollTerminalBackend();
    InWait = false;
}
