// A phone for the browser test to open before the real one runs the lock screen: the viewer over the
// fake backend. Prints the address to open on its first line and serves until the `exit` command, or
// SIGINT or SIGTERM.
//
//   viewer_fake_phone --root DIR [--listen HOST:PORT]

#include "device/viewer/ListenAddress.h"
#include "device/viewer/ViewerServer.h"
#include "tests/viewer/FakeBackend.h"

#include <pthread.h>
#include <signal.h>

#include <iostream>
#include <string>
#include <thread>

using namespace travona::viewer;

int main(int argc, char** argv) {
    std::filesystem::path root;
    ListenAddress listen;
    for (int i = 1; i + 1 < argc; i += 2) {
        const std::string option = argv[i];
        std::string error;
        if (option == "--root") {
            root = argv[i + 1];
        } else if (option == "--listen") {
            auto parsed = ListenAddress::Parse(argv[i + 1], error);
            if (!parsed) {
                std::cerr << "viewer_fake_phone: " << error << "\n";
                return 2;
            }
            listen = *parsed;
        }
    }
    if (root.empty()) {
        std::cerr << "viewer_fake_phone: give the device root with --root DIR.\n";
        return 2;
    }
    std::filesystem::create_directories(root);

    // Every thread, the server's included, leaves the two signals to the one that waits for them.
    sigset_t signals;
    sigemptyset(&signals);
    sigaddset(&signals, SIGINT);
    sigaddset(&signals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &signals, nullptr);

    test::FakeBackend backend;
    ViewerServer server(backend, {root, listen});
    if (auto error = server.Start(); !error.empty()) {
        std::cerr << "viewer_fake_phone: " << error << "\n";
        return 1;
    }
    std::cout << server.url() << std::endl;

    std::thread waiter([&] {
        int signal = 0;
        sigwait(&signals, &signal);
        if (!backend.exit_requested())
            backend.Execute({"exit"});
    });
    backend.WaitForExit();
    pthread_kill(waiter.native_handle(), SIGTERM);
    waiter.join();
    server.Stop();
    return 0;
}
