// zazav-host: the program that stands in for the VB6 IDE.
//
//   zazav-host [PROJECT.vbp|GROUP.vbg]       loads the registered add-ins and opens the project
//   zazav-host --register LIBRARY            calls the library's DllRegisterServer (regsvr)
//   zazav-host --unregister LIBRARY          calls its DllUnregisterServer
//   zazav-host --screenshot FILE [PROJECT]   starts, saves a picture of the window, and exits
//   zazav-host --help                        prints the usage and exits

#include <QApplication>
#include <QFile>
#include <QTimer>
#include <cstdio>
#include <string>

#include "host/addin_loader.h"
#include "host/host_session.h"
#include "host/host_window.h"
#include "platform/vb/heap.h"
#include "platform/vb/path.h"

namespace {

const char kUsage[] =
    "usage: zazav-host [PROJECT.vbp|GROUP.vbg]\n"
    "       zazav-host --register LIBRARY | --unregister LIBRARY\n"
    "       zazav-host --screenshot FILE [PROJECT.vbp|GROUP.vbg]\n"
    "\n"
    "Stands in for the VB6 IDE: loads the add-ins registered in its registry and opens the\n"
    "project or project group named, if any. The registry's hives are kept in $ZAZAV_HOME,\n"
    "else in $XDG_CONFIG_HOME/zazavuv6 or ~/.config/zazavuv6.\n"
    "  --register LIBRARY    calls the add-in library's DllRegisterServer, as regsvr32 does,\n"
    "                        and exits\n"
    "  --unregister LIBRARY  calls its DllUnregisterServer and exits\n"
    "  --screenshot FILE     starts, saves a picture of the window to FILE and exits\n"
    "  --help, -h            prints this and exits\n";

// A command line the program does not take: said with the usage, before anything starts, so that
// a mistyped option never opens the IDE as if it had not been given.
int Usage(const std::string& why) {
  std::fprintf(stderr, "zazav-host: %s\n%s", why.c_str(), kUsage);
  return 2;
}

}  // namespace

int main(int argc, char** argv) {
  vb::PrepareHeapForProjects();
  std::string registerPath, screenshot, project;
  bool unregister = false;
  for (int i = 1; i < argc; ++i) {
    const std::string a = argv[i];
    // Asked for before anything starts: no display is needed, and no window opens.
    if (a == "--help" || a == "-h") {
      std::fputs(kUsage, stdout);
      return 0;
    }
    // The value an option needs; an argument that begins with "-" is the next option, and an
    // empty one names nothing.
    auto value = [&](std::string& into) {
      if (i + 1 >= argc || argv[i + 1][0] == '-' || argv[i + 1][0] == '\0') return false;
      into = argv[++i];
      return true;
    };
    if (a == "--register" || a == "--unregister") {
      unregister = a == "--unregister";
      if (!value(registerPath)) return Usage(a + " needs a library");
    } else if (a == "--screenshot") {
      if (!value(screenshot)) return Usage(a + " needs a file");
    } else if (a.empty()) {
      continue;  // "$PROJECT" unset: no project, as before
    } else if (a[0] == '-') {
      return Usage("unknown option '" + a + "'");
    } else if (!project.empty()) {
      return Usage("more than one project: " + project + " and " + a);
    } else {
      project = a;
    }
  }
  if (!registerPath.empty()) {
    std::string error;
    const auto hr = host::RegisterLibrary(registerPath, unregister, &error);
    if (hr != vbide::S_OK) {
      std::fprintf(stderr, "%s failed (0x%08X) %s\n",
                   unregister ? "DllUnregisterServer" : "DllRegisterServer",
                   static_cast<unsigned>(hr), vb::MessageInUtf8(error).c_str());
      return 1;
    }
    std::printf("%s succeeded: %s\n", unregister ? "DllUnregisterServer" : "DllRegisterServer",
                registerPath.c_str());
    return 0;
  }

  QApplication app(argc, argv);
  host::HostSession session;  // the platform services of a running IDE
  host::HostWindow window(session.Vbe());
  // A failing add-in or project is shown to the person as the IDE shows it, and here for the log.
  std::string error;
  if (!window.StartUp(project, &error) && !error.empty())
    std::fprintf(stderr, "%s\n", vb::MessageInUtf8(error).c_str());
  for (const auto& e : window.Addins().Errors())
    std::fprintf(stderr, "%s\n", vb::MessageInUtf8(e).c_str());
  window.show();
  if (!screenshot.empty()) {
    QTimer::singleShot(300, &window, [&] {
      window.SyncWithModel();
      if (!window.grab().save(QFile::decodeName(QByteArray::fromStdString(screenshot)))) {
        std::fprintf(stderr, "Cannot save %s\n", screenshot.c_str());
      }
      window.close();
    });
  }
  const int rc = app.exec();
  window.ShutDownAddins();
  return rc;
}
