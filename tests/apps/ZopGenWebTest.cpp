// zopGen downloading web pages from a local server: each row assigns one call to the
// STREAM r and writes "[r]" into out.txt, or fails with one message; result.html is
// checked after every row, and no temporary file may be left.
#include "tests/support/RunProgram.h"
#include "tests/support/TempDir.h"

#include <algorithm>
#include <arpa/inet.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <signal.h>
#include <string>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace zop {
namespace {

using test::Messages;
using test::ProgramResult;
using test::Quote;
using test::ZopGenPath;

// Python's file server on 127.0.0.1 on a port of the system's choice, which it prints
// once it listens. Two paths redirect: /to-file to a file: URL, /loop to itself.
constexpr char kServerScript[] = R"(
import functools, http.server, sys
class Handler(http.server.SimpleHTTPRequestHandler):
    def do_GET(self):
        target = {'/to-file': 'file:///etc/hostname', '/loop': '/loop'}.get(self.path)
        if target is None:
            return super().do_GET()
        self.send_response(302)
        self.send_header('Location', target)
        self.send_header('Content-Length', '0')
        self.end_headers()
    def log_message(self, *args):
        pass
server = http.server.ThreadingHTTPServer(('127.0.0.1', 0), functools.partial(Handler, directory=sys.argv[1]))
print(server.server_address[1], flush=True)
server.serve_forever()
)";

class PageServer {
public:
  explicit PageServer(const std::string& folder) {
    int fds[2];
    if (::pipe(fds) != 0)
      return;
    pid_ = ::fork();
    if (pid_ == 0) {
      ::dup2(fds[1], STDOUT_FILENO);
      ::close(fds[0]);
      ::close(fds[1]);
      ::execlp("python3", "python3", "-c", kServerScript, folder.c_str(), static_cast<char*>(nullptr));
      ::_exit(127);
    }
    ::close(fds[1]);
    // The port line comes once the socket listens.
    std::string line;
    char c;
    while (::read(fds[0], &c, 1) == 1 && c != '\n')
      line += c;
    ::close(fds[0]);
    port_ = line;
  }
  ~PageServer() {
    if (pid_ <= 0)
      return;
    ::kill(pid_, SIGTERM);
    ::waitpid(pid_, nullptr, 0);
  }
  PageServer(const PageServer&) = delete;
  PageServer& operator=(const PageServer&) = delete;

  bool ready() const { return !port_.empty(); }
  std::string Url(const std::string& path) const { return "http://127.0.0.1:" + port_ + "/" + path; }

private:
  pid_t pid_ = -1;
  std::string port_;
};

// A port that refuses connections while this lives: bound, never listening.
class ClosedPort {
public:
  ClosedPort() : fd_(::socket(AF_INET, SOCK_STREAM, 0)) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t size = sizeof address;
    if (::bind(fd_, reinterpret_cast<sockaddr*>(&address), size) == 0 &&
        ::getsockname(fd_, reinterpret_cast<sockaddr*>(&address), &size) == 0)
      port_ = std::to_string(ntohs(address.sin_port));
  }
  ~ClosedPort() { ::close(fd_); }
  ClosedPort(const ClosedPort&) = delete;
  ClosedPort& operator=(const ClosedPort&) = delete;

  std::string Url() const { return "http://127.0.0.1:" + port_ + "/page.html"; }

private:
  int fd_;
  std::string port_;
};

struct Row {
  std::string call;
  std::string expected;      // out.txt, when symbol is empty
  std::string html;          // result.html afterwards
  std::string symbol = "";   // the one message of a failing run
  std::string message = "";  // a part of its text
};

class ZopGenWeb : public ::testing::Test {
protected:
  ZopGenWeb() {
    std::filesystem::create_directory(site / "sub");
    test::WriteBytes(site / "page.html", page);
    test::WriteBytes(site / "page2.html", page2);
    test::WriteBytes(site / "sub/index.html", "<p>sub</p>\n");
  }

  ProgramResult RunRow(const Row& row) {
    std::filesystem::remove(run / "out.txt");
    const std::string declaration = "MAIN m()$\n";
    test::WriteBytes(run / "m.zop", "$BEGIN ZOP VERSION=\"1.0.0\"$\n$BEGIN " + declaration +
                                        "$d :: ZOP:DIRECTORY$\n$r :: STREAM = " + row.call +
                                        "$\n$d:FILE(\"out.txt\") = \"[$r$]\"$\n$END " + declaration +
                                        "$END ZOP VERSION=\"1.0.0\"$\n");
    return test::RunShell("cd " + Quote(run.path()) +
                          " && umask 027 && env -u zopgen_logfile -u zopgen_statfile zop_regression_test=yes " +
                          Quote(ZopGenPath()) + " m.zop -zop_overwrite=yes </dev/null");
  }

  void Check(const Row& row) {
    SCOPED_TRACE(row.call);
    const ProgramResult result = RunRow(row);
    EXPECT_EQ(test::ReadBytes(run / "result.html"), row.html);
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(run.path()))
      names.push_back(entry.path().filename().string());
    std::sort(names.begin(), names.end());
    const std::vector<std::string> expectedNames =
        row.symbol.empty() ? std::vector<std::string>{"m.zop", "out.txt", "result.html", "victim.txt"}
                           : std::vector<std::string>{"m.zop", "result.html", "victim.txt"};
    EXPECT_EQ(names, expectedNames);
    if (!row.symbol.empty()) {
      EXPECT_EQ(result.exitCode, 1) << result.output;
      EXPECT_EQ(Messages(result.output), std::vector<std::string>{row.symbol}) << result.output;
      EXPECT_NE(result.output.find(row.message), std::string::npos) << result.output;
      return;
    }
    EXPECT_EQ(result.exitCode, 0) << result.output;
    EXPECT_EQ(Messages(result.output), std::vector<std::string>{}) << result.output;
    EXPECT_EQ(test::ReadBytes(run / "out.txt"), row.expected) << result.output;
  }

  const std::string page = "<p>h\xC3\xA9llo</p>\n";
  const std::string page2 = "<p>2</p>\n";
  test::TempDir site;
  test::TempDir run;
};

TEST_F(ZopGenWeb, DownloadsIntoResultHtml) {
  PageServer server(site.path());
  ASSERT_TRUE(server.ready());
  ClosedPort closed;
  // A link of the name is replaced, never written through.
  test::WriteBytes(run / "victim.txt", "keep");
  std::filesystem::create_symlink("victim.txt", run / "result.html");
  const std::string fails = "Function call fails with error code: ";
  auto www = [](const std::string& url) { return "ZOP:COMMUNICATION:WWW(\"" + url + "\")"; };
  const Row rows[] = {
      // The page is decoded from UTF-8; a MAIN script writes out.txt in ANSI.
      {www(server.Url("page.html")), "[<p>h\xE9llo</p>\n]", page},
      {www(server.Url("page2.html")), "[<p>2</p>\n]", page2},
      {www(server.Url("missing.html")), "", page2, "ERR_EXEC_SCRIPT_FUNC_1", fails + "-404"},
      {www(closed.Url()), "", page2, "ERR_EXEC_SCRIPT_FUNC_1", fails + "-7"},
      {www("file:///etc/hostname"), "", page2, "ERR_EXEC_SCRIPT_FUNC_1", fails + "-1"},
      // A folder's redirect is followed; one to another scheme is not, nor more than ten.
      {www(server.Url("sub")), "[<p>sub</p>\n]", "<p>sub</p>\n"},
      {www(server.Url("to-file")), "", "<p>sub</p>\n", "ERR_EXEC_SCRIPT_FUNC_1", fails + "-1"},
      {www(server.Url("loop")), "", "<p>sub</p>\n", "ERR_EXEC_SCRIPT_FUNC_1", fails + "-47"},
      {"ZOP:COMMUNICATION:WWW(42)", "", "<p>sub</p>\n", "ERR_DECL_SCRIPT_MACRO_3", "ZOP:COMMUNICATION:WWW"},
      {"ZOP:COMMUNICATION:WWW()", "", "<p>sub</p>\n", "ERR_DECL_SCRIPT_MACRO_2", ""},
      {"ZOP:COMMUNICATION:EMAIL(\"a\")", "", "<p>sub</p>\n", "ERR_EXEC_SCRIPT_MACRO_9",
       "Missing further implementation for command ZOP:COMMUNICATION:EMAIL()"},
  };
  for (const Row& row : rows) {
    Check(row);
    if (&row == &rows[0]) {
      struct stat facts{};
      ASSERT_EQ(::lstat((run / "result.html").c_str(), &facts), 0);
      EXPECT_TRUE(S_ISREG(facts.st_mode));
      EXPECT_EQ(facts.st_mode & 0777, 0640u);
      EXPECT_EQ(test::ReadBytes(run / "victim.txt"), "keep");
    }
  }
}

// A page that cannot be put in place names result.html and the system's reason; a
// folder of that name stays as it was.
TEST_F(ZopGenWeb, FailedWriteNamesResultHtml) {
  PageServer server(site.path());
  ASSERT_TRUE(server.ready());
  std::filesystem::create_directory(run / "result.html");
  const ProgramResult result = RunRow({"ZOP:COMMUNICATION:WWW(\"" + server.Url("page.html") + "\")", "", ""});
  EXPECT_EQ(result.exitCode, 1) << result.output;
  EXPECT_EQ(Messages(result.output), std::vector<std::string>{"ERR_EXEC_SCRIPT_FUNC_1"}) << result.output;
  EXPECT_NE(result.output.find("\nFunction call fails with error code: -23: " + run.path() +
                               "/result.html: Is a directory\n"),
            std::string::npos)
      << result.output;
  EXPECT_TRUE(std::filesystem::is_empty(run / "result.html"));
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(run.path()), {}), 2); // m.zop, result.html
}

} // namespace
} // namespace zop
