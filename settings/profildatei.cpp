#include "settings/profildatei.h"

#include "settings/zeichensatz.h"

#include <cerrno>
#include <climits>
#include <fcntl.h>
#include <fstream>
#include <iterator>
#include <optional>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

constexpr std::string_view utf8_bom = "\xEF\xBB\xBF";
constexpr std::string_view zeilenende = "\r\n";

struct Zeile {
    std::string inhalt; // without the line ending
    std::string ende;   // "\r\n", "\n" or "" for a last line without one
};

// The file split into lines, each kept with its own ending so it can be written back as it was.
struct Profil {
    bool utf8 = false; // the file began with a byte-order mark, kept in front of the first line
    std::vector<Zeile> zeilen;

    std::string kodieren(std::string_view text) const {
        return utf8 ? std::string(text) : utf8_zu_cp1252(text);
    }
    std::string dekodieren(std::string_view bytes) const {
        return utf8 ? std::string(bytes) : cp1252_zu_utf8(bytes);
    }
};

std::optional<std::string> datei_lesen(const std::filesystem::path& datei) {
    std::ifstream ein(datei, std::ios::binary);
    if (!ein)
        return std::nullopt;
    return std::string(std::istreambuf_iterator<char>(ein), {});
}

Profil zerlegen(std::string_view bytes) {
    Profil p;
    if (bytes.starts_with(utf8_bom)) {
        p.utf8 = true;
        bytes.remove_prefix(utf8_bom.size());
    }
    while (!bytes.empty()) {
        const std::size_t lf = bytes.find('\n');
        Zeile z;
        if (lf == std::string_view::npos) {
            z.inhalt = bytes;
            bytes = {};
        } else {
            const bool cr = lf > 0 && bytes[lf - 1] == '\r';
            z.inhalt = bytes.substr(0, cr ? lf - 1 : lf);
            z.ende = cr ? "\r\n" : "\n";
            bytes.remove_prefix(lf + 1);
        }
        p.zeilen.push_back(std::move(z));
    }
    return p;
}

std::string zusammenfuegen(const Profil& p) {
    std::string bytes = p.utf8 ? std::string(utf8_bom) : std::string();
    for (const Zeile& z : p.zeilen)
        bytes += z.inhalt + z.ende;
    return bytes;
}

std::string_view ohne_leerzeichen(std::string_view s) {
    const auto anfang = s.find_first_not_of(" \t");
    if (anfang == std::string_view::npos)
        return {};
    return s.substr(anfang, s.find_last_not_of(" \t") - anfang + 1);
}

// Case folding of Windows-1252 letters; in a UTF-8 file this folds the ASCII letters, which is
// all the program's names need.
unsigned char klein(unsigned char c, bool utf8) {
    if (c >= 'A' && c <= 'Z')
        return c + 0x20;
    if (utf8)
        return c;
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7)
        return c + 0x20;
    switch (c) {
    case 0x8A:
    case 0x8C:
    case 0x8E:
        return c + 0x10;
    case 0x9F:
        return 0xFF;
    default:
        return c;
    }
}

bool gleich_ohne_case(std::string_view a, std::string_view b, bool utf8) {
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        if (klein(static_cast<unsigned char>(a[i]), utf8) !=
            klein(static_cast<unsigned char>(b[i]), utf8))
            return false;
    }
    return true;
}

// The name of a section header line, or nothing for any other line.
std::optional<std::string_view> abschnittsname(std::string_view zeile) {
    zeile = ohne_leerzeichen(zeile);
    if (!zeile.starts_with('['))
        return std::nullopt;
    zeile.remove_prefix(1);
    return ohne_leerzeichen(zeile.substr(0, zeile.find(']')));
}

struct Eintrag {
    std::string_view schluessel;
    std::string_view wert;
};

// Key and value of an entry line, or nothing for a line without "=" and for comment lines.
std::optional<Eintrag> eintrag(std::string_view zeile) {
    const std::size_t gleich = zeile.find('=');
    if (gleich == std::string_view::npos || ohne_leerzeichen(zeile).starts_with(';'))
        return std::nullopt;
    return Eintrag{ohne_leerzeichen(zeile.substr(0, gleich)),
                   ohne_leerzeichen(zeile.substr(gleich + 1))};
}

struct Bereich {
    std::size_t kopf; // index of the header line
    std::size_t ende; // index one past the section's last line
};

std::optional<Bereich> abschnitt_finden(const Profil& p, std::string_view name) {
    for (std::size_t i = 0; i < p.zeilen.size(); ++i) {
        const auto n = abschnittsname(p.zeilen[i].inhalt);
        if (n && gleich_ohne_case(*n, name, p.utf8)) {
            std::size_t ende = i + 1;
            while (ende < p.zeilen.size() && !abschnittsname(p.zeilen[ende].inhalt))
                ++ende;
            return Bereich{i, ende};
        }
    }
    return std::nullopt;
}

std::optional<std::size_t> schluessel_finden(const Profil& p, Bereich b, std::string_view name) {
    const std::string_view gesucht = ohne_leerzeichen(name);
    for (std::size_t i = b.kopf + 1; i < b.ende; ++i) {
        const auto e = eintrag(p.zeilen[i].inhalt);
        if (e && gleich_ohne_case(e->schluessel, gesucht, p.utf8))
            return i;
    }
    return std::nullopt;
}

// The raw value of a key, in the file's encoding, or nothing when file, section or key is
// missing.
std::optional<std::string> roh_lesen(const std::filesystem::path& datei, std::string_view abschnitt,
                                     std::string_view schluessel, bool& utf8) {
    const auto bytes = datei_lesen(datei);
    if (!bytes)
        return std::nullopt;
    const Profil p = zerlegen(*bytes);
    utf8 = p.utf8;
    const auto b = abschnitt_finden(p, p.kodieren(abschnitt));
    if (!b)
        return std::nullopt;
    const auto zeile = schluessel_finden(p, *b, p.kodieren(schluessel));
    if (!zeile)
        return std::nullopt;
    return std::string(eintrag(p.zeilen[*zeile].inhalt)->wert);
}

// At most n characters of a text in the file's encoding (in UTF-8 a character may take
// several bytes).
std::string kuerzen(std::string bytes, std::size_t n, bool utf8) {
    std::size_t zeichen = 0;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const bool folgebyte = utf8 && (static_cast<unsigned char>(bytes[i]) & 0xC0) == 0x80;
        if (!folgebyte && zeichen++ == n) {
            bytes.resize(i);
            break;
        }
    }
    return bytes;
}

std::string ohne_zeilenumbruch(std::string_view text) {
    std::string s(text);
    for (char& c : s) {
        if (c == '\r' || c == '\n')
            c = ' ';
    }
    return s;
}

void eintraege_setzen(Profil& p, std::string_view abschnitt, const Eintraege& eintraege) {
    const std::string name = p.kodieren(ohne_zeilenumbruch(abschnitt));
    auto zeile_von = [&p](const std::pair<std::string, std::string>& e) {
        return Zeile{p.kodieren(ohne_zeilenumbruch(e.first)) + "=" +
                         p.kodieren(ohne_zeilenumbruch(e.second)),
                     std::string(zeilenende)};
    };
    // A last line without an ending gets one before anything is added after it.
    auto abschliessen = [&p](std::size_t index) {
        if (index < p.zeilen.size() && p.zeilen[index].ende.empty())
            p.zeilen[index].ende = zeilenende;
    };

    auto bereich = abschnitt_finden(p, name);
    if (!bereich) {
        if (!p.zeilen.empty())
            abschliessen(p.zeilen.size() - 1);
        p.zeilen.push_back(Zeile{"[" + name + "]", std::string(zeilenende)});
        bereich = Bereich{p.zeilen.size() - 1, p.zeilen.size()};
    }
    for (const auto& e : eintraege) {
        const Zeile neu = zeile_von(e);
        if (const auto i =
                schluessel_finden(p, *bereich, p.kodieren(ohne_zeilenumbruch(e.first)))) {
            p.zeilen[*i].inhalt = neu.inhalt;
            continue;
        }
        // After the last line of the section that is not blank, so that blank lines between
        // sections stay where they are.
        std::size_t nach = bereich->kopf;
        for (std::size_t i = bereich->kopf + 1; i < bereich->ende; ++i) {
            if (!ohne_leerzeichen(p.zeilen[i].inhalt).empty())
                nach = i;
        }
        abschliessen(nach);
        p.zeilen.insert(p.zeilen.begin() + static_cast<std::ptrdiff_t>(nach) + 1, neu);
        ++bereich->ende;
    }
}

bool ohne_schreibrecht(const struct stat& st) {
    return (st.st_mode & 0222) == 0;
}

class Dateideskriptor {
public:
    explicit Dateideskriptor(int fd)
        : m_fd(fd) {}
    ~Dateideskriptor() {
        if (m_fd >= 0)
            ::close(m_fd);
    }
    Dateideskriptor(const Dateideskriptor&) = delete;
    Dateideskriptor& operator=(const Dateideskriptor&) = delete;
    int get() const { return m_fd; }
    bool schliessen() {
        const int fd = m_fd;
        m_fd = -1;
        return ::close(fd) == 0;
    }

private:
    int m_fd;
};

bool alles_schreiben(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return false;
        bytes.remove_prefix(static_cast<std::size_t>(n));
    }
    return true;
}

// Writes the bytes into a temporary file beside the target and renames it over the target.
bool atomar_ersetzen(const std::filesystem::path& datei, int ordner_fd, std::string_view bytes,
                     mode_t rechte) {
    std::string name = ".";
    name += datei.filename().string();
    name += ".XXXXXX";
    std::string vorlage = datei.parent_path() / name;
    Dateideskriptor fd(::mkstemp(vorlage.data()));
    if (fd.get() < 0)
        return false;
    const bool ok = ::fchmod(fd.get(), rechte) == 0 && alles_schreiben(fd.get(), bytes) &&
                    ::fsync(fd.get()) == 0 && fd.schliessen() &&
                    ::rename(vorlage.c_str(), datei.c_str()) == 0;
    if (!ok) {
        ::unlink(vorlage.c_str());
        return false;
    }
    ::fsync(ordner_fd); // makes the rename itself durable
    return true;
}

} // namespace

std::string profil_text_lesen(const std::filesystem::path& datei, std::string_view abschnitt,
                              std::string_view schluessel, std::string_view vorgabe,
                              std::size_t platz) {
    const std::size_t n = platz > 0 ? platz - 1 : 0;
    bool utf8 = false;
    if (const auto wert = roh_lesen(datei, abschnitt, schluessel, utf8))
        return utf8 ? kuerzen(*wert, n, true) : cp1252_zu_utf8(kuerzen(*wert, n, false));
    return kuerzen(std::string(vorgabe), n, true);
}

long long profil_zahl_lesen(const std::filesystem::path& datei, std::string_view abschnitt,
                            std::string_view schluessel, long long vorgabe) {
    bool utf8 = false;
    const auto wert = roh_lesen(datei, abschnitt, schluessel, utf8);
    if (!wert || wert->empty())
        return vorgabe;
    std::string_view s = *wert;
    bool negativ = false;
    if (!s.empty() && (s.front() == '+' || s.front() == '-')) {
        negativ = s.front() == '-';
        s.remove_prefix(1);
    }
    long long zahl = 0;
    for (char c : s) {
        if (c < '0' || c > '9')
            break;
        const int ziffer = c - '0';
        if (zahl > (LLONG_MAX - ziffer) / 10) {
            zahl = LLONG_MAX;
            break;
        }
        zahl = zahl * 10 + ziffer;
    }
    return negativ ? -zahl : zahl;
}

bool profil_schreiben(const std::filesystem::path& datei, std::string_view abschnitt,
                      const Eintraege& eintraege) {
    const std::filesystem::path ordner =
        datei.parent_path().empty() ? std::filesystem::path(".") : datei.parent_path();
    const Dateideskriptor ordner_fd(::open(ordner.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    struct stat st {};
    if (ordner_fd.get() < 0 || ::fstat(ordner_fd.get(), &st) != 0 || ohne_schreibrecht(st))
        return false;
    // Another copy of the program writing into this folder waits here; the lock is on the
    // folder, not on the file, because the rename replaces the file.
    if (::flock(ordner_fd.get(), LOCK_EX) != 0)
        return false;

    mode_t rechte = 0;
    std::string bytes;
    if (::stat(datei.c_str(), &st) == 0) {
        if (!S_ISREG(st.st_mode) || ohne_schreibrecht(st))
            return false;
        rechte = st.st_mode & 07777;
        const auto inhalt = datei_lesen(datei);
        if (!inhalt)
            return false;
        bytes = *inhalt;
    } else {
        const mode_t maske = ::umask(0);
        ::umask(maske);
        rechte = 0666 & ~maske;
    }
    Profil p = zerlegen(bytes);
    eintraege_setzen(p, abschnitt, eintraege);
    return atomar_ersetzen(datei, ordner_fd.get(), zusammenfuegen(p), rechte);
    // The lock goes with the folder's descriptor.
}
