// The file system steps on Windows. Handles, attributes, access rights and LockFileEx appear
// here and nowhere else. Paths stay wide (std::filesystem::path holds wchar_t here) from the
// caller down to the ...W calls, so a folder named in any script works whatever the ANSI code
// page; no path is ever narrowed.
#include "settings/Dateisystem.h"

#ifndef WIN32_LEAN_AND_MEAN
#define WIN32_LEAN_AND_MEAN
#endif
#ifndef NOMINMAX
#define NOMINMAX
#endif
#include <windows.h>

#include <aclapi.h>
#include <winioctl.h>

#include <algorithm>
#include <random>
#include <string>

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

constexpr DWORD alle_teilen = FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE;

HANDLE handle_von(Dateisystem::Griff griff) {
    return reinterpret_cast<HANDLE>(griff);
}

Dateisystem::Griff griff_von(HANDLE h) {
    return reinterpret_cast<Dateisystem::Griff>(h);
}

// The lock of a folder is held on this file in it (see sperren).
constexpr wchar_t sperrdatei[] = L".karvolen-sperre";

// Six letters or digits for a temporary file's name.
std::wstring zufallsendung() {
    static constexpr wchar_t zeichen[] =
        L"ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937_64 zufall([] {
        std::random_device quelle;
        return (static_cast<std::uint64_t>(quelle()) << 32) ^ quelle() ^
               static_cast<std::uint64_t>(::GetCurrentProcessId()) ^ ::GetTickCount64();
    }());
    std::uniform_int_distribution<std::size_t> wahl(0, std::size(zeichen) - 2);
    std::wstring endung(6, L'?');
    for (wchar_t& c : endung)
        c = zeichen[wahl(zufall)];
    return endung;
}

std::chrono::system_clock::time_point zeitpunkt(const FILETIME& t) {
    // FILETIME counts 100 ns steps since 1601-01-01, 11644473600 s before 1970-01-01.
    const std::uint64_t schritte =
        (static_cast<std::uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
    const auto seit_1601 = std::chrono::duration<std::int64_t, std::ratio<1, 10'000'000>>(
        static_cast<std::int64_t>(schritte));
    return std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(
            seit_1601 - std::chrono::seconds(11'644'473'600LL)));
}

// The status code of the last failed call: tells a lock file that is being deleted
// (STATUS_DELETE_PENDING) from a folder that refuses the user; both give ERROR_ACCESS_DENIED.
long letzter_status() {
    using Abfrage = long(WINAPI*)();
    static const auto abfrage = reinterpret_cast<Abfrage>(reinterpret_cast<void*>(
        ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "RtlGetLastNtStatus")));
    return abfrage ? abfrage() : 0;
}

constexpr long status_delete_pending = static_cast<long>(0xC0000056L);

// A virus scanner or the search indexer opens a file for a moment without sharing it; a move
// over it is refused while it does. Such a refusal is tried again for a short while.
bool kurz_belegt(DWORD fehler) {
    return fehler == ERROR_SHARING_VIOLATION || fehler == ERROR_LOCK_VIOLATION ||
           fehler == ERROR_ACCESS_DENIED;
}

constexpr auto geduld_beim_ersetzen = 1s;

// The part of a reparse point's data that a symbolic link has (REPARSE_DATA_BUFFER of the
// driver kit, which the system headers leave out).
struct Verweisdaten {
    ULONG art;
    USHORT laenge;
    USHORT reserviert;
    USHORT ersatzname_ab;
    USHORT ersatzname_laenge;
    USHORT anzeigename_ab;
    USHORT anzeigename_laenge;
    ULONG merkmale;
    WCHAR namen[1];
};
constexpr ULONG verweis_relativ = 1; // SYMLINK_FLAG_RELATIVE

// Whether the user may add files to a folder, asked of the folder's access rights. Unknown
// (true) when the question itself fails: creating the temporary file then decides.
bool darf_im_ordner_anlegen(const fs::path& ordner) {
    constexpr SECURITY_INFORMATION was =
        OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;
    DWORD groesse = 0;
    ::GetFileSecurityW(ordner.c_str(), was, nullptr, 0, &groesse);
    if (groesse == 0)
        return true;
    std::vector<unsigned char> beschreibung(groesse);
    if (!::GetFileSecurityW(ordner.c_str(), was, beschreibung.data(), groesse, &groesse))
        return true;
    HANDLE prozess = nullptr;
    if (!::OpenProcessToken(::GetCurrentProcess(), TOKEN_QUERY | TOKEN_DUPLICATE, &prozess))
        return true;
    HANDLE token = nullptr;
    const bool dupliziert = ::DuplicateToken(prozess, SecurityImpersonation, &token);
    ::CloseHandle(prozess);
    if (!dupliziert)
        return true;
    GENERIC_MAPPING zuordnung{FILE_GENERIC_READ, FILE_GENERIC_WRITE, FILE_GENERIC_EXECUTE,
                              FILE_ALL_ACCESS};
    DWORD gewuenscht = FILE_ADD_FILE;
    ::MapGenericMask(&gewuenscht, &zuordnung);
    PRIVILEGE_SET rechte{};
    DWORD rechte_groesse = sizeof rechte;
    DWORD gewaehrt = 0;
    BOOL erlaubt = TRUE;
    const bool gefragt = ::AccessCheck(beschreibung.data(), token, gewuenscht, &zuordnung, &rechte,
                                       &rechte_groesse, &gewaehrt, &erlaubt);
    ::CloseHandle(token);
    return !gefragt || erlaubt;
}

class WindowsDateisystem final : public Dateisystem {
public:
    Art art(const fs::path& pfad) override {
        WIN32_FILE_ATTRIBUTE_DATA daten{};
        if (!::GetFileAttributesExW(pfad.c_str(), GetFileExInfoStandard, &daten)) {
            const DWORD fehler = ::GetLastError();
            return fehler == ERROR_FILE_NOT_FOUND || fehler == ERROR_PATH_NOT_FOUND ||
                           fehler == ERROR_INVALID_NAME
                       ? Art::fehlt
                       : Art::unbekannt;
        }
        DWORD attribute = daten.dwFileAttributes;
        if (attribute & FILE_ATTRIBUTE_REPARSE_POINT) {
            // A link: what it names. Opening for its attributes only has no effect on a file.
            const HANDLE h = ::CreateFileW(pfad.c_str(), FILE_READ_ATTRIBUTES, alle_teilen, nullptr,
                                           OPEN_EXISTING, FILE_FLAG_BACKUP_SEMANTICS, nullptr);
            if (h == INVALID_HANDLE_VALUE) {
                const DWORD fehler = ::GetLastError();
                return fehler == ERROR_FILE_NOT_FOUND || fehler == ERROR_PATH_NOT_FOUND
                           ? Art::fehlt
                           : Art::unbekannt;
            }
            BY_HANDLE_FILE_INFORMATION info{};
            const bool ok = ::GetFileInformationByHandle(h, &info);
            ::CloseHandle(h);
            if (!ok)
                return Art::unbekannt;
            attribute = info.dwFileAttributes;
        }
        if (attribute & FILE_ATTRIBUTE_DIRECTORY)
            return Art::ordner;
        return attribute & FILE_ATTRIBUTE_DEVICE ? Art::andere : Art::datei;
    }

    bool ausgeblendet(const fs::path& pfad) override {
        const DWORD attribute = ::GetFileAttributesW(pfad.c_str());
        return attribute != INVALID_FILE_ATTRIBUTES &&
               (attribute & (FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM)) != 0;
    }

    bool darf_schreiben(const fs::path& pfad) override {
        switch (art(pfad)) {
        case Art::ordner:
            // A folder's read-only attribute marks a folder Explorer has customised (an icon,
            // a desktop.ini) and keeps nobody from writing in it: only the access rights count.
            return darf_im_ordner_anlegen(pfad);
        case Art::datei: {
            if (::GetFileAttributesW(pfad.c_str()) & FILE_ATTRIBUTE_READONLY)
                return false;
            // Opening for writing asks the file's access rights for this user; nothing changes.
            const HANDLE h = ::CreateFileW(pfad.c_str(), GENERIC_WRITE, alle_teilen, nullptr,
                                           OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
            if (h == INVALID_HANDLE_VALUE)
                return false;
            ::CloseHandle(h);
            return true;
        }
        default:
            return false;
        }
    }

    bool verweis(const fs::path& pfad, std::optional<fs::path>& ziel) override {
        ziel.reset();
        const DWORD attribute = ::GetFileAttributesW(pfad.c_str());
        if (attribute == INVALID_FILE_ATTRIBUTES) {
            const DWORD fehler = ::GetLastError();
            return fehler == ERROR_FILE_NOT_FOUND || fehler == ERROR_PATH_NOT_FOUND;
        }
        if (!(attribute & FILE_ATTRIBUTE_REPARSE_POINT))
            return true;
        const HANDLE h =
            ::CreateFileW(pfad.c_str(), FILE_READ_ATTRIBUTES, alle_teilen, nullptr, OPEN_EXISTING,
                          FILE_FLAG_OPEN_REPARSE_POINT | FILE_FLAG_BACKUP_SEMANTICS, nullptr);
        if (h == INVALID_HANDLE_VALUE)
            return false;
        std::vector<unsigned char> puffer(MAXIMUM_REPARSE_DATA_BUFFER_SIZE);
        DWORD gelesen = 0;
        const bool ok = ::DeviceIoControl(h, FSCTL_GET_REPARSE_POINT, nullptr, 0, puffer.data(),
                                          static_cast<DWORD>(puffer.size()), &gelesen, nullptr);
        ::CloseHandle(h);
        if (!ok || gelesen < offsetof(Verweisdaten, namen))
            return false;
        const auto* daten = reinterpret_cast<const Verweisdaten*>(puffer.data());
        if (daten->art != IO_REPARSE_TAG_SYMLINK)
            return true; // a junction or another kind of reparse point: no link to a file
        const wchar_t* namen = daten->namen;
        auto name = [&](USHORT ab, USHORT laenge) {
            return std::wstring(namen + ab / sizeof(wchar_t), laenge / sizeof(wchar_t));
        };
        std::wstring text = name(daten->anzeigename_ab, daten->anzeigename_laenge);
        if (text.empty()) {
            text = name(daten->ersatzname_ab, daten->ersatzname_laenge);
            if (!(daten->merkmale & verweis_relativ) && text.starts_with(L"\\??\\"))
                text.erase(0, 4);
        }
        ziel = fs::path(text);
        return true;
    }

    std::vector<Eintrag> eintraege(const fs::path& ordner) override {
        std::vector<Eintrag> liste;
        WIN32_FIND_DATAW daten{};
        const HANDLE suche = ::FindFirstFileExW((ordner / L"*").c_str(), FindExInfoBasic, &daten,
                                                FindExSearchNameMatch, nullptr, 0);
        if (suche == INVALID_HANDLE_VALUE)
            return liste;
        do {
            constexpr DWORD keine_datei =
                FILE_ATTRIBUTE_DIRECTORY | FILE_ATTRIBUTE_REPARSE_POINT | FILE_ATTRIBUTE_DEVICE;
            if (!(daten.dwFileAttributes & keine_datei))
                liste.push_back({fs::path(daten.cFileName), zeitpunkt(daten.ftLastWriteTime)});
        } while (::FindNextFileW(suche, &daten));
        ::FindClose(suche);
        return liste;
    }

    std::vector<fs::path> unterordner(const fs::path& ordner) override {
        std::vector<fs::path> liste;
        WIN32_FIND_DATAW daten{};
        const HANDLE suche = ::FindFirstFileExW((ordner / L"*").c_str(), FindExInfoBasic, &daten,
                                                FindExSearchNameMatch, nullptr, 0);
        if (suche == INVALID_HANDLE_VALUE)
            return liste;
        do {
            const std::wstring_view name = daten.cFileName;
            if ((daten.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) &&
                !(daten.dwFileAttributes & FILE_ATTRIBUTE_REPARSE_POINT) && name != L"." &&
                name != L"..")
                liste.emplace_back(daten.cFileName);
        } while (::FindNextFileW(suche, &daten));
        ::FindClose(suche);
        return liste;
    }

    Oeffnung oeffnen(const fs::path& pfad, bool aendern, Griff& griff) override {
        switch (art(pfad)) {
        case Art::fehlt:
            return Oeffnung::fehlt;
        case Art::ordner:
        case Art::andere:
            return Oeffnung::keine_datei;
        case Art::datei:
        case Art::unbekannt:
            break;
        }
        // Shared for every use, deletion included, so that nobody is refused writing or
        // deleting the file while it is open here. Replacing it must wait until it is closed:
        // Windows moves no file over one that is open.
        const HANDLE h =
            ::CreateFileW(pfad.c_str(), GENERIC_READ | (aendern ? GENERIC_WRITE : 0), alle_teilen,
                          nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr);
        if (h == INVALID_HANDLE_VALUE) {
            const DWORD fehler = ::GetLastError();
            return fehler == ERROR_FILE_NOT_FOUND || fehler == ERROR_PATH_NOT_FOUND
                       ? Oeffnung::fehlt
                       : Oeffnung::verweigert;
        }
        if (::GetFileType(h) != FILE_TYPE_DISK) {
            ::CloseHandle(h);
            return Oeffnung::keine_datei;
        }
        griff = griff_von(h);
        return Oeffnung::offen;
    }

    std::optional<Griff> temp_anlegen(const fs::path& vorsilbe, fs::path& pfad) override {
        for (int versuch = 0; versuch < 100; ++versuch) {
            fs::path name = vorsilbe;
            name += zufallsendung();
            // CREATE_NEW never opens a file that is there. WRITE_DAC lets the file take over
            // the access rights of the file it replaces.
            const HANDLE h =
                ::CreateFileW(name.c_str(), GENERIC_READ | GENERIC_WRITE | WRITE_DAC,
                              FILE_SHARE_READ, nullptr, CREATE_NEW, FILE_ATTRIBUTE_NORMAL, nullptr);
            if (h != INVALID_HANDLE_VALUE) {
                pfad = std::move(name);
                return griff_von(h);
            }
            const DWORD fehler = ::GetLastError();
            if (fehler != ERROR_FILE_EXISTS && fehler != ERROR_ALREADY_EXISTS)
                return std::nullopt;
        }
        return std::nullopt;
    }

    std::optional<std::uint64_t> groesse(Griff griff) override {
        LARGE_INTEGER g{};
        if (!::GetFileSizeEx(handle_von(griff), &g))
            return std::nullopt;
        return static_cast<std::uint64_t>(g.QuadPart);
    }

    std::optional<std::size_t> lesen(Griff griff, std::uint64_t ab, char* puffer,
                                     std::size_t n) override {
        OVERLAPPED stelle{};
        stelle.Offset = static_cast<DWORD>(ab);
        stelle.OffsetHigh = static_cast<DWORD>(ab >> 32);
        DWORD gelesen = 0;
        const DWORD stueck = static_cast<DWORD>(std::min<std::size_t>(n, 1u << 30));
        if (!::ReadFile(handle_von(griff), puffer, stueck, &gelesen, &stelle))
            return ::GetLastError() == ERROR_HANDLE_EOF ? std::optional<std::size_t>(0)
                                                        : std::nullopt;
        return gelesen;
    }

    bool schreiben(Griff griff, std::uint64_t ab, std::string_view bytes) override {
        while (!bytes.empty()) {
            OVERLAPPED stelle{};
            stelle.Offset = static_cast<DWORD>(ab);
            stelle.OffsetHigh = static_cast<DWORD>(ab >> 32);
            const DWORD stueck = static_cast<DWORD>(std::min<std::size_t>(bytes.size(), 1u << 30));
            DWORD geschrieben = 0;
            if (!::WriteFile(handle_von(griff), bytes.data(), stueck, &geschrieben, &stelle) ||
                geschrieben == 0)
                return false;
            bytes.remove_prefix(geschrieben);
            ab += geschrieben;
        }
        return true;
    }

    bool kuerzen(Griff griff, std::uint64_t laenge) override {
        FILE_END_OF_FILE_INFO ende{};
        ende.EndOfFile.QuadPart = static_cast<LONGLONG>(laenge);
        return ::SetFileInformationByHandle(handle_von(griff), FileEndOfFileInfo, &ende,
                                            sizeof ende) != 0;
    }

    bool sichern(Griff griff) override { return ::FlushFileBuffers(handle_von(griff)) != 0; }

    bool rechte_uebernehmen(Griff griff, const fs::path& vorbild) override {
        // The attributes that say how the file is shown and indexed.
        constexpr DWORD uebernommen =
            FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_SYSTEM | FILE_ATTRIBUTE_NOT_CONTENT_INDEXED;
        const DWORD attribute = ::GetFileAttributesW(vorbild.c_str());
        if (attribute == INVALID_FILE_ATTRIBUTES)
            return false;
        if (attribute & uebernommen) {
            FILE_BASIC_INFO info{}; // times of 0 stay as they are
            info.FileAttributes = (attribute & uebernommen) | FILE_ATTRIBUTE_ARCHIVE;
            if (!::SetFileInformationByHandle(handle_von(griff), FileBasicInfo, &info, sizeof info))
                return false;
        }

        // Access rights: a file that only inherits its folder's rights gets the same by being
        // created there. Rights given to the file itself are copied.
        PACL dacl = nullptr;
        PSECURITY_DESCRIPTOR beschreibung = nullptr;
        if (::GetNamedSecurityInfoW(vorbild.c_str(), SE_FILE_OBJECT, DACL_SECURITY_INFORMATION,
                                    nullptr, nullptr, &dacl, nullptr,
                                    &beschreibung) != ERROR_SUCCESS)
            return false;
        SECURITY_DESCRIPTOR_CONTROL kontrolle = 0;
        DWORD revision = 0;
        ::GetSecurityDescriptorControl(beschreibung, &kontrolle, &revision);
        const bool geschuetzt = (kontrolle & SE_DACL_PROTECTED) != 0;
        bool eigene = geschuetzt || dacl == nullptr;
        for (DWORD i = 0; dacl && !eigene && i < dacl->AceCount; ++i) {
            void* eintrag = nullptr;
            if (::GetAce(dacl, i, &eintrag) &&
                !(static_cast<ACE_HEADER*>(eintrag)->AceFlags & INHERITED_ACE))
                eigene = true;
        }
        bool ok = true;
        if (eigene) {
            const SECURITY_INFORMATION was =
                DACL_SECURITY_INFORMATION | (geschuetzt ? PROTECTED_DACL_SECURITY_INFORMATION
                                                        : UNPROTECTED_DACL_SECURITY_INFORMATION);
            ok = ::SetSecurityInfo(handle_von(griff), SE_FILE_OBJECT, was, nullptr, nullptr, dacl,
                                   nullptr) == ERROR_SUCCESS;
        }
        ::LocalFree(beschreibung);
        return ok;
    }

    bool schliessen(Griff griff) override { return ::CloseHandle(handle_von(griff)) != 0; }

    bool ersetzen(const fs::path& von, const fs::path& ziel) override {
        // One step on the same volume; MOVEFILE_WRITE_THROUGH returns once the move is on the
        // disk.
        const auto frist = std::chrono::steady_clock::now() + geduld_beim_ersetzen;
        for (;;) {
            if (::MoveFileExW(von.c_str(), ziel.c_str(),
                              MOVEFILE_REPLACE_EXISTING | MOVEFILE_WRITE_THROUGH))
                return true;
            if (!kurz_belegt(::GetLastError()) || std::chrono::steady_clock::now() >= frist)
                return false;
            ::Sleep(10);
        }
    }

    bool loeschen(const fs::path& pfad) override { return ::DeleteFileW(pfad.c_str()) != 0; }

    bool verschieben(const fs::path& von, const fs::path& ziel) override {
        // Without MOVEFILE_REPLACE_EXISTING nothing that stands at ziel is replaced.
        return ::MoveFileExW(von.c_str(), ziel.c_str(), MOVEFILE_WRITE_THROUGH) != 0;
    }

    bool ordner_anlegen(const fs::path& ordner) override {
        return ::CreateDirectoryW(ordner.c_str(), nullptr) != 0;
    }

    // RemoveDirectoryW takes away a junction itself, never what it points to.
    bool ordner_loeschen(const fs::path& ordner) override {
        return ::RemoveDirectoryW(ordner.c_str()) != 0;
    }

    Sperrversuch sperren(const fs::path& ordner, Griff& griff) override {
        // A folder handle takes no byte-range lock, and a lock on the file itself would not
        // survive its replacement. So the lock lies on a small file in the folder, opened with
        // FILE_FLAG_DELETE_ON_CLOSE: the system deletes it when the last handle on it closes,
        // also when the holder is killed, and no lock file is ever left behind.
        return dateisperre(ordner / sperrdatei, griff);
    }

    // Closing releases the lock and, with the last handle, deletes the lock file.
    void entsperren(Griff griff) override { ::CloseHandle(handle_von(griff)); }

    // A hidden file that the system deletes with its last handle, locked with no wait (the
    // folder lock is one of them). Whoever cannot write into the folder cannot create or open
    // it for writing.
    Sperrversuch dateisperre(const fs::path& datei, Griff& griff) override {
        const HANDLE h = ::CreateFileW(
            datei.c_str(), GENERIC_READ | GENERIC_WRITE | DELETE, alle_teilen, nullptr, OPEN_ALWAYS,
            FILE_ATTRIBUTE_HIDDEN | FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr);
        if (h == INVALID_HANDLE_VALUE)
            // The last holder has just let go and the system is deleting the file: taken a
            // moment longer.
            return ::GetLastError() == ERROR_ACCESS_DENIED &&
                           letzter_status() == status_delete_pending
                       ? Sperrversuch::belegt
                       : Sperrversuch::fehler;
        OVERLAPPED bereich{};
        if (::LockFileEx(h, LOCKFILE_EXCLUSIVE_LOCK | LOCKFILE_FAIL_IMMEDIATELY, 0, 1, 0,
                         &bereich)) {
            griff = griff_von(h);
            return Sperrversuch::erhalten;
        }
        const bool belegt = ::GetLastError() == ERROR_LOCK_VIOLATION;
        ::CloseHandle(h);
        return belegt ? Sperrversuch::belegt : Sperrversuch::fehler;
    }
};

} // namespace

Dateisystem& plattform_dateisystem() {
    static WindowsDateisystem windows;
    return windows;
}
