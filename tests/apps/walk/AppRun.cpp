/*
 * Plays a script of JSON steps in the built app as a child process and turns the step lines it
 * prints into a result that a test can judge. Each AppRun owns one temporary folder with the app's
 * data, the dev database and the shots, and its runs share it, so a later run finds what an
 * earlier one saved. Settings meant for a run must be written before it; settings, credentials and
 * database rows can be read back afterwards. The app and the node process behind the queries start
 * through the same helper, with an environment cleared of inherited values that would interfere.
 */
#include "AppRun.h"

#include <array>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <sys/wait.h>
#include <unistd.h>

// POSIX leaves it to the program to declare this variable.
extern char** environ;

namespace walk {
namespace fs = std::filesystem;

namespace {

// Passed to each app run as DEV_OTP; any inherited value is dropped, so scripts can rely on this
// one.
constexpr const char* kOtp = "246810";

fs::path scriptsDir() {
    return fs::path(TABRIX_SOURCE_DIR) / "tests" / "apps" / "walk" / "scripts";
}

// A file that cannot be opened reads as an empty string, which the callers then meet as a JSON
// parse error.
std::string readFile(const fs::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

/// This process's environment less the variables a walk sets itself, plus `add`.
std::vector<std::string> environmentWith(const std::vector<std::string>& add) {
    // The "=" belongs to each prefix, so a longer name that merely starts the same is kept.
    // Dropping comes before adding because a name listed twice would leave it to the child which
    // value it sees.
    static const std::array<std::string, 7> dropped{
        "DISPLAY=", "WAYLAND_DISPLAY=", "TABRIX_DATA_DIR=", "DEVSERVER_DB=",
        "DEV_OTP=", "DEVSERVER_DATA=",  "TMPDIR="};
    std::vector<std::string> env;
    for (char** e = environ; *e; ++e) {
        const std::string v = *e;
        bool keep = true;
        for (const std::string& d : dropped)
            if (v.rfind(d, 0) == 0) keep = false;
        if (keep) env.push_back(v);
    }
    env.insert(env.end(), add.begin(), add.end());
    return env;
}

// The pointers lead into the strings of `v`, which must outlive them and stay unchanged until the
// spawn is done.
std::vector<char*> pointers(std::vector<std::string>& v) {
    std::vector<char*> p;
    for (std::string& s : v)
        p.push_back(s.data());
    // The spawn call finds the end of both lists by this null.
    p.push_back(nullptr);
    return p;
}

/// Runs `argv` with `env`, stdout into `out`, stderr to the file `errFile`; its exit code.
int spawnAndWait(std::vector<std::string> argv, std::vector<std::string> env, const fs::path& errFile,
                 std::string& out) {
    int pipeFds[2];
    if (pipe(pipeFds) != 0) return -1;
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_adddup2(&actions, pipeFds[1], STDOUT_FILENO);
    posix_spawn_file_actions_addclose(&actions, pipeFds[0]);
    posix_spawn_file_actions_addopen(&actions, STDERR_FILENO, errFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC,
                                     0644);
    auto args = pointers(argv);
    auto envp = pointers(env);
    pid_t pid = -1;
    // The p variant searches PATH for a name without a slash, which is how plain "node" is found.
    // It returns an error number, 0 on success.
    const int spawned = posix_spawnp(&pid, args[0], &actions, nullptr, args.data(), envp.data());
    posix_spawn_file_actions_destroy(&actions);
    // While the parent holds a write end the pipe never reports its end, and the read loop below
    // would hang.
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        return -1;
    }
    char chunk[4096];
    // The pipe is drained before waiting: a child with more output than the pipe holds would block
    // in its write while waitpid waited for it to exit.
    for (ssize_t n; (n = read(pipeFds[0], chunk, sizeof chunk)) > 0;)
        out.append(chunk, static_cast<std::size_t>(n));
    close(pipeFds[0]);
    int status = 0;
    if (waitpid(pid, &status, 0) != pid) return -1;
    // Death by a signal becomes 128 plus its number, as in a shell: signal 11 gives 139. A launch
    // that failed stays apart as -1.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

} // namespace

bool RunResult::ok() const {
    // An exit code of 0 is not enough: a script of 5 steps that printed 4 step lines stopped early
    // and fails.
    if (code != 0 || steps.size() != scriptSteps) return false;
    for (const auto& s : steps)
        if (!s.value("ok", false)) return false;
    return true;
}

// Names the first failed step. If none failed, the last step shows how far the run came, and with
// no step lines stderr is all there is to show.
std::string RunResult::why() const {
    std::string line = "exit " + std::to_string(code) + ", " + std::to_string(steps.size()) + " step lines";
    for (const auto& s : steps)
        if (!s.value("ok", false)) return line + ": " + s.dump();
    return steps.empty() ? line + "; stderr:\n" + log : line + ": last " + steps.back().dump();
}

AppRun::AppRun(const std::string& name) {
    // The process id keeps parallel test programs apart. Within one process the name must be
    // unique, since a second AppRun of the same name would wipe the first one's folder.
    root_ = fs::temp_directory_path() / ("tabrix-walk-" + name + "-" + std::to_string(getpid()));
    fs::remove_all(root_);
    data_ = root_ / "data";
    shots_ = root_ / "shots";
    db_ = root_ / "devserver.sqlite";
    fs::create_directories(data_);
    fs::create_directories(shots_);
}

// The variable only has to be set; even an empty value keeps the folder.
AppRun::~AppRun() {
    // Kept for a look at the shots when asked.
    if (!std::getenv("TABRIX_KEEP_WALKS")) fs::remove_all(root_);
}

// Joins the files' steps in the order given. A missing or malformed file throws here, before any
// app is started.
nlohmann::json AppRun::script(const std::vector<std::string>& files) {
    nlohmann::json all = nlohmann::json::array();
    for (const std::string& f : files)
        all = joined(std::move(all), nlohmann::json::parse(readFile(scriptsDir() / f)));
    return all;
}

nlohmann::json AppRun::joined(nlohmann::json steps, const nlohmann::json& more) {
    // Added one by one to keep the list flat: [a] and [b, c] become [a, b, c].
    for (const auto& step : more)
        steps.push_back(step);
    return steps;
}

RunResult AppRun::run(const nlohmann::json& steps, const std::vector<std::string>& devOptions,
                      const std::vector<std::string>& appOptions) {
    // Counted first, so that the script and the stderr log of a run share a number and do not
    // overwrite those of earlier runs.
    ++runs_;
    const fs::path script = root_ / ("script-" + std::to_string(runs_) + ".json");
    std::ofstream(script) << steps.dump(2);
    std::vector<std::string> argv{
        TABRIX_APP,      "--dev-services", "--script", script.string(), "--screenshot-dir",
        shots_.string(), "--width",        "1280",     "--height",      "720"};
    for (const std::string& o : devOptions)
        argv.insert(argv.end(), {"--dev-option", o});
    argv.insert(argv.end(), appOptions.begin(), appOptions.end());
    // Temporary files (an online player's folder, a house player's lines) go with the walk's folder.
    const auto env = environmentWith({"TABRIX_DATA_DIR=" + data_.string(), "DEVSERVER_DB=" + db_.string(),
                                      std::string("DEV_OTP=") + kOtp, "TMPDIR=" + root_.string()});
    const fs::path errFile = root_ / ("stderr-" + std::to_string(runs_) + ".log");
    RunResult r;
    r.scriptSteps = steps.size();
    std::string out;
    r.code = spawnAndWait(argv, env, errFile, out);
    r.log = readFile(errFile);
    std::stringstream lines(out);
    // Other output is skipped. The match needs "step" as the first key with no space before it.
    // The parse does not throw, so a line cut off by a crash does not end the test here.
    for (std::string l; std::getline(lines, l);)
        if (l.rfind("{\"step\"", 0) == 0) r.steps.push_back(nlohmann::json::parse(l, nullptr, false));
    return r;
}

// No file yet gives an empty object; a file that is not JSON gives a discarded value instead of an
// exception.
nlohmann::json AppRun::settings() const {
    const fs::path file = data_ / "settings.json";
    if (!fs::exists(file)) return nlohmann::json::object();
    return nlohmann::json::parse(readFile(file), nullptr, false);
}

// Replaces the whole file, so settings saved earlier and not in `values` are lost.
void AppRun::writeSettings(const nlohmann::json& values) const {
    std::ofstream(data_ / "settings.json") << values.dump();
}

bool AppRun::hasCredential(const std::string& key) const {
    const fs::path file = data_ / "credentials" / "credentials.json";
    if (!fs::exists(file)) return false;
    const auto j = nlohmann::json::parse(readFile(file), nullptr, false);
    return j.is_object() && j.contains(key);
}

nlohmann::json AppRun::query(const std::string& sql) const {
    // The dev backend's own SQLite module reads its file; the query goes in the environment.
    const std::string js = "const D=require('better-sqlite3');"
                           "const d=new D(process.env.WALK_DB,{readonly:true});"
                           "process.stdout.write(JSON.stringify(d.prepare(process.env.WALK_SQL).all()));";
    std::string out;
    const fs::path errFile = root_ / "query.log";
    const fs::path devserver = fs::path(TABRIX_SOURCE_DIR) / "devserver";
    // NODE_PATH lets require find the module whatever the working directory is. The SQL needs no
    // escaping, since it never becomes part of the script text.
    auto env = environmentWith(
        {"WALK_DB=" + db_.string(), "WALK_SQL=" + sql, "NODE_PATH=" + (devserver / "node_modules").string()});
    const int code = spawnAndWait({"node", "-e", js}, env, errFile, out);
    // Success gives an array of rows, failure an object with "error", so a caller can tell no rows
    // from a query that failed.
    if (code != 0) return nlohmann::json{{"error", readFile(errFile)}};
    return nlohmann::json::parse(out, nullptr, false);
}

} // namespace walk
