// The file system steps on Linux and other POSIX systems. Descriptors, modes, flock and the
// umask appear here and nowhere else.
#include "settings/Dateisystem.h"

#include <cerrno>
#include <cstdio>
#include <dirent.h>
#include <fcntl.h>
#include <random>
#include <string>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

int fd_von(Dateisystem::Griff griff) {
    return static_cast<int>(griff);
}

std::chrono::system_clock::time_point zeitpunkt(const struct timespec& t) {
    return std::chrono::system_clock::time_point(
        std::chrono::duration_cast<std::chrono::system_clock::duration>(
            std::chrono::seconds(t.tv_sec) + std::chrono::nanoseconds(t.tv_nsec)));
}

// Six letters or digits for a temporary file's name.
std::string zufallsendung() {
    static constexpr char zeichen[] =
        "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
    thread_local std::mt19937_64 zufall([] {
        std::random_device quelle;
        return (static_cast<std::uint64_t>(quelle()) << 32) ^ quelle() ^
               static_cast<std::uint64_t>(::getpid());
    }());
    std::uniform_int_distribution<std::size_t> wahl(0, sizeof zeichen - 2);
    std::string endung(6, '?');
    for (char& c : endung)
        c = zeichen[wahl(zufall)];
    return endung;
}

class PosixDateisystem final : public Dateisystem {
public:
    Art art(const fs::path& pfad) override {
        struct stat st {};
        if (::stat(pfad.c_str(), &st) != 0)
            return errno == ENOENT || errno == ENOTDIR ? Art::fehlt : Art::unbekannt;
        if (S_ISREG(st.st_mode))
            return Art::datei;
        return S_ISDIR(st.st_mode) ? Art::ordner : Art::andere;
    }

    bool darf_schreiben(const fs::path& pfad) override {
        struct stat st {};
        if (::stat(pfad.c_str(), &st) != 0 || (st.st_mode & 0222) == 0)
            return false;
        // access() asks for the real user; a folder must also be searchable to add a file.
        return ::access(pfad.c_str(), S_ISDIR(st.st_mode) ? W_OK | X_OK : W_OK) == 0;
    }

    bool verweis(const fs::path& pfad, std::optional<fs::path>& ziel) override {
        ziel.reset();
        struct stat st {};
        if (::lstat(pfad.c_str(), &st) != 0)
            return errno == ENOENT || errno == ENOTDIR; // nothing there, so no link either
        if (!S_ISLNK(st.st_mode))
            return true;
        std::string text(st.st_size > 0 ? static_cast<std::size_t>(st.st_size) + 1 : 256, '\0');
        for (;;) {
            const ssize_t n = ::readlink(pfad.c_str(), text.data(), text.size());
            if (n < 0)
                return false;
            if (static_cast<std::size_t>(n) < text.size()) {
                text.resize(static_cast<std::size_t>(n));
                ziel = fs::path(text);
                return true;
            }
            text.resize(text.size() * 2); // the link grew in between
        }
    }

    std::vector<Eintrag> eintraege(const fs::path& ordner) override {
        std::vector<Eintrag> liste;
        DIR* verzeichnis = ::opendir(ordner.c_str());
        if (!verzeichnis)
            return liste;
        const int ordner_fd = ::dirfd(verzeichnis);
        while (const dirent* e = ::readdir(verzeichnis)) {
            struct stat st {};
            if (::fstatat(ordner_fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                S_ISREG(st.st_mode))
                liste.push_back({fs::path(e->d_name), zeitpunkt(st.st_mtim)});
        }
        ::closedir(verzeichnis);
        return liste;
    }

    std::vector<fs::path> unterordner(const fs::path& ordner) override {
        std::vector<fs::path> liste;
        DIR* verzeichnis = ::opendir(ordner.c_str());
        if (!verzeichnis)
            return liste;
        const int ordner_fd = ::dirfd(verzeichnis);
        while (const dirent* e = ::readdir(verzeichnis)) {
            const std::string_view name = e->d_name;
            struct stat st {};
            if (name != "." && name != ".." &&
                ::fstatat(ordner_fd, e->d_name, &st, AT_SYMLINK_NOFOLLOW) == 0 &&
                S_ISDIR(st.st_mode))
                liste.emplace_back(e->d_name);
        }
        ::closedir(verzeichnis);
        return liste;
    }

    Oeffnung oeffnen(const fs::path& pfad, bool aendern, Griff& griff) override {
        // Asked first, so that a device or a pipe is never opened (opening some has effects,
        // a pipe without a writer blocks).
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
        const int fd =
            ::open(pfad.c_str(), (aendern ? O_RDWR : O_RDONLY) | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
        if (fd < 0) {
            if (errno == ENOENT || errno == ENOTDIR)
                return Oeffnung::fehlt;
            return errno == EISDIR || errno == ENXIO ? Oeffnung::keine_datei : Oeffnung::verweigert;
        }
        struct stat st {};
        if (::fstat(fd, &st) != 0 || !S_ISREG(st.st_mode)) {
            ::close(fd);
            return Oeffnung::keine_datei;
        }
        ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
        griff = fd;
        return Oeffnung::offen;
    }

    std::optional<Griff> temp_anlegen(const fs::path& vorsilbe, fs::path& pfad) override {
        for (int versuch = 0; versuch < 100; ++versuch) {
            fs::path name = vorsilbe;
            name += zufallsendung();
            // 0666 and not mkstemp's 0600: the umask decides, as for any new file.
            const int fd = ::open(name.c_str(), O_RDWR | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
            if (fd >= 0) {
                pfad = std::move(name);
                return fd;
            }
            if (errno != EEXIST)
                return std::nullopt;
        }
        return std::nullopt;
    }

    std::optional<std::uint64_t> groesse(Griff griff) override {
        struct stat st {};
        if (::fstat(fd_von(griff), &st) != 0)
            return std::nullopt;
        return static_cast<std::uint64_t>(st.st_size);
    }

    std::optional<std::size_t> lesen(Griff griff, std::uint64_t ab, char* puffer,
                                     std::size_t n) override {
        for (;;) {
            const ssize_t gelesen = ::pread(fd_von(griff), puffer, n, static_cast<off_t>(ab));
            if (gelesen >= 0)
                return static_cast<std::size_t>(gelesen);
            if (errno != EINTR)
                return std::nullopt;
        }
    }

    bool schreiben(Griff griff, std::uint64_t ab, std::string_view bytes) override {
        while (!bytes.empty()) {
            const ssize_t n =
                ::pwrite(fd_von(griff), bytes.data(), bytes.size(), static_cast<off_t>(ab));
            if (n < 0 && errno == EINTR)
                continue;
            if (n <= 0)
                return false;
            bytes.remove_prefix(static_cast<std::size_t>(n));
            ab += static_cast<std::uint64_t>(n);
        }
        return true;
    }

    bool kuerzen(Griff griff, std::uint64_t laenge) override {
        return ::ftruncate(fd_von(griff), static_cast<off_t>(laenge)) == 0;
    }

    bool sichern(Griff griff) override { return ::fsync(fd_von(griff)) == 0; }

    bool rechte_uebernehmen(Griff griff, const fs::path& vorbild) override {
        struct stat st {};
        if (::stat(vorbild.c_str(), &st) != 0)
            return false;
        // The owner can be kept only by an administrator and the group only by a member of it;
        // a file the user may write keeps its permission bits in every case.
        if (::fchown(fd_von(griff), st.st_uid, st.st_gid) != 0)
            (void)::fchown(fd_von(griff), static_cast<uid_t>(-1), st.st_gid);
        return ::fchmod(fd_von(griff), st.st_mode & 07777) == 0;
    }

    bool schliessen(Griff griff) override {
        // After EINTR the descriptor is closed all the same on Linux; nothing was lost.
        return ::close(fd_von(griff)) == 0 || errno == EINTR;
    }

    bool ersetzen(const fs::path& von, const fs::path& ziel) override {
        if (::rename(von.c_str(), ziel.c_str()) != 0)
            return false;
        // The rename itself reaches the disk with the folder.
        const fs::path ordner = ziel.has_parent_path() ? ziel.parent_path() : fs::path(".");
        const int fd = ::open(ordner.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd >= 0) {
            ::fsync(fd);
            ::close(fd);
        }
        return true;
    }

    bool loeschen(const fs::path& pfad) override { return ::unlink(pfad.c_str()) == 0; }

    bool verschieben(const fs::path& von, const fs::path& ziel) override {
#ifdef __linux__
        if (::renameat2(AT_FDCWD, von.c_str(), AT_FDCWD, ziel.c_str(), RENAME_NOREPLACE) == 0)
            return true;
        if (errno != EINVAL && errno != ENOSYS)
            return false;
#endif
        // A file system without that flag: a second name, then the first one goes.
        if (::link(von.c_str(), ziel.c_str()) != 0)
            return false;
        ::unlink(von.c_str());
        return true;
    }

    bool ordner_anlegen(const fs::path& ordner) override {
        return ::mkdir(ordner.c_str(), 0700) == 0;
    }

    bool ordner_loeschen(const fs::path& ordner) override {
        return ::rmdir(ordner.c_str()) == 0;
    }

#ifdef __linux__
    Oeffnung ordner_oeffnen(const fs::path& ordner, Griff& griff) override {
        const int fd = ::open(ordner.c_str(), O_PATH | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return errno == ENOENT    ? Oeffnung::fehlt
                   : errno == ENOTDIR ? Oeffnung::keine_datei
                                      : Oeffnung::verweigert;
        griff = fd;
        return Oeffnung::offen;
    }

    fs::path name_im_griff(Griff ordner, const fs::path& datei) override {
        return fs::path("/proc/self/fd") / std::to_string(fd_von(ordner)) / datei;
    }
#endif

    Sperrversuch sperren(const fs::path& ordner, Griff& griff) override {
        // The lock lies on the folder, not on the file, because a replacement puts another
        // file in the file's place.
        const int fd = ::open(ordner.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
        if (fd < 0)
            return Sperrversuch::fehler;
        if (::flock(fd, LOCK_EX | LOCK_NB) == 0) {
            griff = fd;
            return Sperrversuch::erhalten;
        }
        const bool belegt = errno == EWOULDBLOCK || errno == EINTR;
        ::close(fd);
        return belegt ? Sperrversuch::belegt : Sperrversuch::fehler;
    }

    void entsperren(Griff griff) override {
        ::close(fd_von(griff));
    }

    Sperrversuch dateisperre(const fs::path& datei, Griff& griff) override {
        const fs::path ordner = datei.has_parent_path() ? datei.parent_path() : fs::path(".");
        struct stat ordnerstatus {};
        if (::stat(ordner.c_str(), &ordnerstatus) != 0)
            return Sperrversuch::fehler;
        // The owner, and the group and the others where the folder lets them write.
        const mode_t rechte = 0600 | (ordnerstatus.st_mode & S_IWGRP ? 0060 : 0) |
                              (ordnerstatus.st_mode & S_IWOTH ? 0006 : 0);
        const int flags = O_RDWR | O_CLOEXEC | O_NOFOLLOW | O_NOCTTY | O_NONBLOCK;
        for (int versuch = 0; versuch < 10; ++versuch) {
            int fd = ::open(datei.c_str(), flags | O_CREAT | O_EXCL, rechte);
            if (fd >= 0)
                ::fchmod(fd, rechte); // the umask has no say: the folder's rights decide
            else if (errno == EEXIST)
                fd = ::open(datei.c_str(), flags);
            if (fd < 0 && errno == ENOENT)
                continue; // removed by its holder between the two opens
            if (fd < 0)
                return Sperrversuch::fehler;
            struct stat offen {};
            if (::fstat(fd, &offen) != 0 || !S_ISREG(offen.st_mode)) {
                ::close(fd);
                return Sperrversuch::fehler;
            }
            if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
                const bool belegt = errno == EWOULDBLOCK || errno == EINTR;
                ::close(fd);
                return belegt ? Sperrversuch::belegt : Sperrversuch::fehler;
            }
            // The holder before may have removed the file between our open and our lock: then
            // the lock is on a file nobody else will see, and the name is tried again.
            struct stat jetzt {};
            if (::stat(datei.c_str(), &jetzt) == 0 && jetzt.st_dev == offen.st_dev &&
                jetzt.st_ino == offen.st_ino) {
                griff = fd;
                return Sperrversuch::erhalten;
            }
            ::close(fd);
        }
        return Sperrversuch::fehler;
    }
};

} // namespace

Dateisystem& plattform_dateisystem() {
    static PosixDateisystem posix;
    return posix;
}
