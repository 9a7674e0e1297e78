// What a large catalogue adds to a program run, against what the same file
// adds to grep (and, for a rewrite, to a copy made durable).
//
// It writes quick-disk catalogues of the sizes asked for (100,000 and
// 1,000,000 records by default, about 78 bytes a record, varied fields) and,
// for each path, the small catalogue of only the records that path must
// find. Each path is a whole headless run of the installed program over a
// key file; the run over the small catalogue is taken from the run over the
// big one, and the same is done for the reference commands. Program and
// references run in turn, round after round, big and small in turns; the
// figures are medians.
//
//   build/bin/bench_catalogue_speed [--records 100000,1000000] [--rounds 7]
//                                   [--paths lookup,print,...] [--work DIR] [--keep]
//
// The programs and fxinstall are taken from the folder of this executable
// (or --bin DIR). Nothing here is a test: it prints figures and judges none,
// beyond showing each path's goal beside its ratio.
#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

extern char** environ;

namespace {

namespace fs = std::filesystem;

// --- The catalogue ---------------------------------------------------------

// A small deterministic generator, so that every run writes the same files.
class Random {
 public:
  explicit Random(std::uint64_t seed) : state_(seed) {}
  std::uint32_t Next() {
    state_ = state_ * 6364136223846793005ULL + 1442695040888963407ULL;
    return static_cast<std::uint32_t>(state_ >> 33);
  }
  template <std::size_t N>
  std::string_view Pick(const std::array<std::string_view, N>& choices) {
    return choices[Next() % N];
  }

 private:
  std::uint64_t state_;
};

constexpr std::array<std::string_view, 12> kNameWords = {
    "ARKANOID", "TETRIS",   "LEMMINGS", "PRINCE", "DOOM",   "NORTON",
    "PCTOOLS",  "WORDSTAR", "LOTUS",    "DBASE",  "MONKEY", "INDY"};
constexpr std::array<std::string_view, 6> kNameTails = {"",     " II",     " PLUS",
                                                        " 3.1", " DELUXE", " (SHAREWARE)"};
constexpr std::array<std::string_view, 14> kTypes = {"Juego",
                                                     "Utilidad",
                                                     "Sistema Operativo",
                                                     "Educativo",
                                                     "Graficos",
                                                     "Sonido",
                                                     "Comunicaciones",
                                                     "Base de datos",
                                                     "Hoja de calculo",
                                                     "Procesador de textos",
                                                     "Compilador",
                                                     "Antivirus",
                                                     "Demo",
                                                     "Juego de rol"};
constexpr std::array<std::string_view, 7> kDisks = {"1 Doble", "2 Alta", "1 Alta", "3 Doble",
                                                    "CD",      "4 Alta", "12 Alta"};
constexpr std::array<std::string_view, 7> kCards = {"H,C,E", "VGA",   "Todas", "SV",
                                                    "M,V",   "C,E,V", "H"};
constexpr std::array<std::string_view, 10> kComments = {
    "Bueno, sin manual",         "Muy bueno",          "Regular, algo lento",
    "Clasico de siempre",        "Imprescindible",     "Para probar con calma",
    "Malo pero divertido",       "Copia de seguridad", "Le falta el disco 2",
    "Funciona en el 486 de casa"};

// The type that only the search's records hold.
constexpr std::string_view kRareType = "Emulador raro";

struct QuickDisk {
  std::string name, type, disks, cards, comment;
};

// Record i (from 0) of a catalogue of n records. Names are unique; three
// records, the last among them, are of the rare type.
QuickDisk MakeRecord(std::uint64_t i, std::uint64_t n) {
  Random random(i * 2654435761ULL + 17);
  QuickDisk record;
  char number[16];
  std::snprintf(number, sizeof number, " %07llu", static_cast<unsigned long long>(i));
  record.name =
      std::string(random.Pick(kNameWords)) + number + std::string(random.Pick(kNameTails));
  const bool rare = i == n / 3 || i == 2 * n / 3 || i == n - 1;
  record.type = rare ? std::string(kRareType) : std::string(random.Pick(kTypes));
  record.disks = random.Pick(kDisks);
  record.cards = random.Pick(kCards);
  record.comment = random.Pick(kComments);
  return record;
}

std::string RecordBytes(const QuickDisk& record) {
  std::string bytes;
  for (const std::string* text :
       {&record.name, &record.type, &record.disks, &record.cards, &record.comment}) {
    bytes += '"';
    bytes += *text;
    bytes += "\"\r\n";
  }
  return bytes;
}

void WriteFileBytes(const fs::path& path, std::string_view bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
  if (!out) {
    std::fprintf(stderr, "cannot write %s\n", path.c_str());
    std::exit(1);
  }
}

// A catalogue that holds the records `numbers` of a catalogue of n records
// (all of them when `numbers` is empty). It is written in small pieces:
// the peak memory of this process is counted into every program it starts
// (the kernel's accounting of a child takes the parent's at the exec), so
// it must stay below the programs'.
void WriteCatalogue(const fs::path& folder, std::uint64_t n,
                    const std::vector<std::uint64_t>& numbers) {
  std::ofstream out(folder / "RAPIDISC.DAT", std::ios::binary | std::ios::trunc);
  std::string block;
  const std::uint64_t records = numbers.empty() ? n : numbers.size();
  for (std::uint64_t k = 0; k < records; ++k) {
    block += RecordBytes(MakeRecord(numbers.empty() ? k : numbers[k], n));
    if (block.size() > (1U << 16)) {
      out.write(block.data(), static_cast<std::streamsize>(block.size()));
      block.clear();
    }
  }
  out.write(block.data(), static_cast<std::streamsize>(block.size()));
  if (!out) {
    std::fprintf(stderr, "cannot write %s\n", (folder / "RAPIDISC.DAT").c_str());
    std::exit(1);
  }
  WriteFileBytes(folder / "CONRAP.CON", std::to_string(records) + "\r\n");
}

// --- Running a command -----------------------------------------------------

struct Command {
  std::vector<std::string> argv;
  fs::path folder;                         // current directory
  std::map<std::string, std::string> env;  // added to this process's
  fs::path input = "/dev/null";
};

struct Figures {
  double wall_ms = 0;
  double cpu_ms = 0;  // user + system
  long peak_kb = 0;
  int status = 0;
};

Figures Run(const Command& command) {
  std::vector<std::string> env_text;
  for (char** e = environ; *e; ++e) {
    std::string_view entry(*e);
    const std::string name(entry.substr(0, entry.find('=')));
    if (!command.env.contains(name)) env_text.emplace_back(entry);
  }
  for (const auto& [name, value] : command.env) env_text.push_back(name + "=" + value);
  std::vector<char*> envp, argv;
  for (std::string& e : env_text) envp.push_back(e.data());
  envp.push_back(nullptr);
  std::vector<std::string> args = command.argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);

  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, command.input.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_addchdir_np(&actions, command.folder.c_str());

  const auto start = std::chrono::steady_clock::now();
  pid_t pid = 0;
  const int spawned = posix_spawnp(&pid, argv[0], &actions, nullptr, argv.data(), envp.data());
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) {
    std::fprintf(stderr, "cannot start %s: %s\n", argv[0], std::strerror(spawned));
    std::exit(1);
  }
  int status = 0;
  rusage usage{};
  wait4(pid, &status, 0, &usage);
  const auto end = std::chrono::steady_clock::now();
  Figures figures;
  figures.wall_ms = std::chrono::duration<double, std::milli>(end - start).count();
  figures.cpu_ms = (usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) * 1e3 +
                   (usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e3;
  figures.peak_kb = usage.ru_maxrss;
  figures.status = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return figures;
}

void Sync(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd >= 0) {
    ::fsync(fd);
    ::close(fd);
  }
}

// --- The paths -------------------------------------------------------------

// Keys as a terminal sends them while Caps Lock is on (the programs switch it
// on): letters with their case swapped.
std::string Typed(std::string_view text) {
  std::string keys;
  for (char c : text) {
    if (c >= 'A' && c <= 'Z')
      keys += static_cast<char>(c - 'A' + 'a');
    else if (c >= 'a' && c <= 'z')
      keys += static_cast<char>(c - 'a' + 'A');
    else
      keys += c;
  }
  return keys;
}

enum class Change { None, Append, Rewrite };

struct Path {
  std::string id;
  std::string title;
  std::string program;  // installed as PROGRAM.IMP
  // The keys, given the catalogue's record count.
  std::string (*keys)(std::uint64_t records, const QuickDisk& last);
  // The records of the small catalogue: the last one, or the rare-type ones.
  bool small_is_rare_set = false;
  int greps = 1;      // reference: this many greps of the file...
  bool copy = false;  // ...and a copy made durable
  double goal = 1.5;  // the ratio aimed at
  Change change = Change::None;
  bool screens = true;  // the headless screens written to a file
};

const std::vector<Path>& Paths() {
  static const std::vector<Path> paths = {
      {"lookup", "QDSKLST: look up the last record's name", "QDSKLST",
       [](std::uint64_t, const QuickDisk& last) {
         return Typed(last.name) + "\r" + Typed("N") + "\r";
       },
       false, 1, false, 1.5, Change::None, true},
      {"print", "FXPRINT: print the last record by name", "FXPRINT",
       [](std::uint64_t, const QuickDisk& last) {
         // Quick disks, the name, a key for the printer prompt, no more, exit.
         return "\r" + Typed(last.name) + "\r" + " " + Typed("N") + "\r" + "s";
       },
       false, 1, false, 1.5, Change::None, true},
      {"search", "FXQUERY: search by type (count pass + listing pass)", "FXQUERY",
       [](std::uint64_t, const QuickDisk&) {
         return "op" + Typed(std::string(kRareType)) + "\r" + "rs";
       },
       true, 2, false, 2.0, Change::None, true},
      {"allnames", "FXQUERY: all names (one pass, a key a page; no screen file)", "FXQUERY",
       [](std::uint64_t records, const QuickDisk&) {
         return "ot" + std::string(records / 11, ' ') + "rs";
       },
       true, 2, false, 2.0, Change::None, false},
      {"delete", "BORRA: delete the last record (find, rewrite, made durable)", "BORRA",
       [](std::uint64_t, const QuickDisk& last) {
         return "\r" + Typed(last.name) + "\r" + "s" + "s";
       },
       false, 1, true, 2.0, Change::Rewrite, true},
      {"save", "QDSKENT: save one record", "QDSKENT",
       [](std::uint64_t, const QuickDisk&) {
         std::string keys;
         for (std::string_view field : {"ZZ NUEVO", "Juego", "1 Alta", "VGA", "Nuevo"})
           keys += Typed(field) + "\r";
         return keys + Typed("S") + "\r" + Typed("N") + "\r";
       },
       false, 1, false, 1.0, Change::Append, true},
  };
  return paths;
}

// --- One size --------------------------------------------------------------

double Median(std::vector<double> values) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const std::size_t mid = values.size() / 2;
  return values.size() % 2 ? values[mid] : (values[mid - 1] + values[mid]) / 2;
}

// One installation with one catalogue in C:\FICHALIA, and the pristine copy
// of its data file that changing paths are put back from.
struct Installation {
  fs::path root;
  fs::path folder;  // C:\FICHALIA
  fs::path pristine;
  std::uint64_t records = 0;
};

Installation Install(const fs::path& root, const fs::path& bin, std::uint64_t n,
                     const std::vector<std::uint64_t>& numbers) {
  Installation inst;
  inst.root = root;
  inst.folder = root / "C" / "FICHALIA";
  inst.records = numbers.empty() ? n : numbers.size();
  for (const char* drive : {"A", "B", "C"}) fs::create_directories(root / drive);
  Command install{{(bin / "fxinstall").string(), bin.string()},
                  root,
                  {{"FICHALIA_DRIVE_A", (root / "A").string()},
                   {"FICHALIA_DRIVE_B", (root / "B").string()},
                   {"FICHALIA_DRIVE_C", (root / "C").string()}}};
  if (Run(install).status != 0) {
    std::fprintf(stderr, "fxinstall failed in %s\n", root.c_str());
    std::exit(1);
  }
  WriteCatalogue(inst.folder, n, numbers);
  inst.pristine = root / "RAPIDISC.PRISTINE";
  fs::copy_file(inst.folder / "RAPIDISC.DAT", inst.pristine, fs::copy_options::overwrite_existing);
  Sync(inst.folder / "RAPIDISC.DAT");
  Sync(inst.pristine);
  return inst;
}

// Puts the catalogue back as it was before a changing path ran, with its
// pages on disk, so that the timed run does not write back the restore.
void Restore(const Installation& inst, Change change) {
  const fs::path data = inst.folder / "RAPIDISC.DAT";
  if (change == Change::None) return;
  if (change == Change::Append) {
    fs::resize_file(data, fs::file_size(inst.pristine));
  } else {
    fs::copy_file(inst.pristine, data, fs::copy_options::overwrite_existing);
  }
  Sync(data);
  WriteFileBytes(inst.folder / "CONRAP.CON", std::to_string(inst.records) + "\r\n");
  Sync(inst.folder / "CONRAP.CON");
  // What a change cut off in the run before would have left.
  for (const char* stale : {"RAPIDISC.DAT.FXNEW", "CONRAP.CON.FXNEW", "CONRAP.CON.FXJOURNAL",
                            "CONRAP.CON.FXJOURNAL.FXNEW"}) {
    fs::remove(inst.folder / stale);
  }
}

Command ProgramRun(const Installation& inst, const Path& path, const fs::path& keys) {
  Command command;
  command.argv = {(inst.folder / (path.program + ".IMP")).string()};
  command.folder = inst.folder;
  command.env = {{"FICHALIA_DRIVE_A", (inst.root / "A").string()},
                 {"FICHALIA_DRIVE_B", (inst.root / "B").string()},
                 {"FICHALIA_DRIVE_C", (inst.root / "C").string()},
                 {"FICHALIA_CONSOLE", "headless"},
                 {"FICHALIA_LPT1", "/dev/null"},
                 {"FICHALIA_SCREEN", path.screens ? (inst.root / "screens").string() : ""}};
  command.input = keys;
  return command;
}

struct Sample {
  double program_ms = 0, reference_ms = 0, ratio = 0;
  double cpu_ratio = 0;  // the same from user + system time
  long peak_big_kb = 0, peak_small_kb = 0;
};

Sample MeasurePath(const Path& path, const Installation& big, const Installation& small,
                   const QuickDisk& last, const fs::path& work, int rounds, bool trace) {
  const fs::path big_keys = work / ("keys-" + path.id + "-big");
  const fs::path small_keys = work / ("keys-" + path.id + "-small");
  WriteFileBytes(big_keys, path.keys(big.records, last));
  WriteFileBytes(small_keys, path.keys(small.records, last));
  const Command big_run = ProgramRun(big, path, big_keys);
  const Command small_run = ProgramRun(small, path, small_keys);

  // grep looks for the searched line whole, CR included.
  const std::string line =
      "\"" + (path.small_is_rare_set ? std::string(kRareType) : last.name) + "\"\r";
  auto grep = [&](const Installation& inst) {
    return Command{{"grep", "-c", "-F", "-x", line, inst.pristine.string()}, work, {}};
  };
  auto copy = [&](const Installation& inst) {
    const std::string target = (work / "copy").string();
    return Command{
        {"sh", "-c", "cp \"$1\" \"$2\" && sync \"$2\"", "sh", inst.pristine.string(), target},
        work,
        {}};
  };

  std::vector<double> programs, references, ratios, cpu_ratios;
  Sample sample;
  auto timed = [&](const Installation& inst, const Command& command) {
    Restore(inst, path.change);
    fs::remove(inst.root / "screens");
    return Run(command);
  };
  // One round untimed first: the files and programs in the page cache.
  for (int round = -1; round < rounds; ++round) {
    // Big before small in one round, small before big in the next, so that
    // what a run leaves behind (caches, the processor's clock) does not
    // always fall on the same side.
    const bool big_first = round % 2 == 0;
    Figures prog_big, prog_small, grep_big, grep_small, copy_big, copy_small;
    for (int side = 0; side < 2; ++side) {
      if ((side == 0) == big_first) {
        prog_big = timed(big, big_run);
        grep_big = Run(grep(big));
        if (path.copy) copy_big = Run(copy(big));
      } else {
        prog_small = timed(small, small_run);
        grep_small = Run(grep(small));
        if (path.copy) copy_small = Run(copy(small));
      }
    }
    if (trace) {
      std::fprintf(stderr, "%s round %d: program %.2f %.2f grep %.2f %.2f copy %.2f %.2f ms\n",
                   path.id.c_str(), round, prog_big.wall_ms, prog_small.wall_ms, grep_big.wall_ms,
                   grep_small.wall_ms, copy_big.wall_ms, copy_small.wall_ms);
    }
    if (round < 0) {
      if (prog_big.status != prog_small.status) {
        std::fprintf(stderr, "%s ended with %d (big) and %d (small): check its keys\n",
                     path.id.c_str(), prog_big.status, prog_small.status);
      }
      continue;
    }
    auto marginal = [&](double Figures::*figure) {
      const double program = prog_big.*figure - prog_small.*figure;
      const double reference = path.greps * (grep_big.*figure - grep_small.*figure) +
                               (path.copy ? copy_big.*figure - copy_small.*figure : 0.0);
      return std::pair{program, reference};
    };
    const auto [program, reference] = marginal(&Figures::wall_ms);
    const auto [program_cpu, reference_cpu] = marginal(&Figures::cpu_ms);
    programs.push_back(program);
    references.push_back(reference);
    ratios.push_back(reference > 0 ? program / reference : 0);
    cpu_ratios.push_back(reference_cpu > 0 ? program_cpu / reference_cpu : 0);
    sample.peak_big_kb = std::max(sample.peak_big_kb, prog_big.peak_kb);
    sample.peak_small_kb = std::max(sample.peak_small_kb, prog_small.peak_kb);
  }
  fs::remove(work / "copy");
  Restore(big, path.change);
  Restore(small, path.change);
  sample.program_ms = Median(programs);
  sample.reference_ms = Median(references);
  sample.ratio = Median(ratios);
  sample.cpu_ratio = Median(cpu_ratios);
  return sample;
}

std::vector<std::uint64_t> ParseList(std::string_view text) {
  std::vector<std::uint64_t> values;
  std::stringstream in{std::string(text)};
  std::string item;
  while (std::getline(in, item, ',')) values.push_back(std::stoull(item));
  return values;
}

}  // namespace

int main(int argc, char** argv) {
  fs::path bin = fs::read_symlink("/proc/self/exe").parent_path();
  fs::path work;
  bool keep = false;
  bool trace = false;
  int rounds = 7;
  std::vector<std::uint64_t> sizes = {100000, 1000000};
  std::vector<std::string> wanted;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    auto value = [&]() -> std::string {
      if (i + 1 >= argc) {
        std::fprintf(stderr, "%s needs a value\n", argv[i]);
        std::exit(2);
      }
      return argv[++i];
    };
    if (arg == "--bin")
      bin = value();
    else if (arg == "--work")
      work = value();
    else if (arg == "--rounds")
      rounds = std::max(1, std::stoi(value()));
    else if (arg == "--records")
      sizes = ParseList(value());
    else if (arg == "--paths") {
      std::stringstream in(value());
      std::string id;
      while (std::getline(in, id, ',')) wanted.push_back(id);
    } else if (arg == "--keep")
      keep = true;
    else if (arg == "--trace")
      trace = true;
    else {
      std::fprintf(stderr,
                   "usage: %s [--records N,N] [--rounds N] [--paths ID,ID] [--bin DIR] "
                   "[--work DIR] [--keep] [--trace]\npaths:",
                   argv[0]);
      for (const Path& path : Paths()) std::fprintf(stderr, " %s", path.id.c_str());
      std::fprintf(stderr, "\n");
      return 2;
    }
  }
  const bool own_work = work.empty();
  if (own_work) work = fs::temp_directory_path() / ("fichalia-speed-" + std::to_string(getpid()));
  fs::create_directories(work);

  std::printf("%-9s %9s %10s %10s %7s %7s %5s %10s %10s\n", "path", "records", "adds ms", "ref ms",
              "ratio", "cpu", "goal", "peak MB", "small MB");
  for (std::uint64_t n : sizes) {
    const fs::path size_root = work / std::to_string(n);
    fs::remove_all(size_root);
    const Installation big = Install(size_root / "big", bin, n, {});
    const Installation last_only = Install(size_root / "last", bin, n, {n - 1});
    const Installation rare_set = Install(size_root / "rare", bin, n, {n / 3, 2 * n / 3, n - 1});
    const QuickDisk last = MakeRecord(n - 1, n);
    for (const Path& path : Paths()) {
      if (!wanted.empty() && std::find(wanted.begin(), wanted.end(), path.id) == wanted.end())
        continue;
      const Sample s = MeasurePath(path, big, path.small_is_rare_set ? rare_set : last_only, last,
                                   work, rounds, trace);
      std::printf("%-9s %9llu %10.1f %10.1f %7.2f %7.2f %5.1f %10.1f %10.1f\n", path.id.c_str(),
                  static_cast<unsigned long long>(n), s.program_ms, s.reference_ms, s.ratio,
                  s.cpu_ratio, path.goal, s.peak_big_kb / 1024.0, s.peak_small_kb / 1024.0);
      std::fflush(stdout);
    }
    if (!keep) fs::remove_all(size_root);
  }
  if (own_work && !keep) fs::remove_all(work);
  return 0;
}
