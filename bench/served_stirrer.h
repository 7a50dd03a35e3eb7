#pragma once

#include <atomic>
#include <cstdio>
#include <memory>
#include <string>
#include <thread>

#include "device/instrument_models.h"
#include "engine/control/instrument_controller.h"
#include "engine/control/task_queue.h"
#include "engine/experiment/mag_exp.h"
#include "engine/family/mag_family.h"
#include "mag_sim_model.h"
#include "remote/grpc/instrument_server.h"
#include "sim_device.h"

namespace quorvel::bench {

// The owner thread: the controller's tasks, until stopped.
class COwnerLoop {
public:
    explicit COwnerLoop(CTaskQueue& queue)
        : thread_([this, &queue] {
              while (!stop_.load())
                  queue.RunNext(20);
          }) {}
    ~COwnerLoop() {
        stop_ = true;
        thread_.join();
    }
    COwnerLoop(const COwnerLoop&) = delete;
    COwnerLoop& operator=(const COwnerLoop&) = delete;

private:
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// A simulated magnetic stirrer paced at the wire speed (its plate heating fast enough to
// change every second), its controller on a task queue, and its server on loopback in
// plaintext on a free port.
struct CServedStirrer {
    static constexpr int kModel = 9;

    // key names the server's files; observer (may be null) follows the controller from
    // before the server starts. 0 serving, else 1 (and says why on stderr).
    int Start(const std::string& key, CControllerObserver* observer) {
        if (device.Start() != 0) return 1;
        exp.SetPortName(device.PortPath());
        if (exp.OpenPort() != 0) return 1;
        SetMagModel(exp, kModel);
        controller =
            std::make_unique<CInstrumentController>(std::make_unique<CMagFamily>(exp), queue);
        if (observer != nullptr) controller->AddObserver(observer);
        server =
            std::make_unique<remote::CInstrumentServer>(*controller, queue, device.PortPath(), key);
        remote::CServeSettings settings;
        settings.folder = "/tmp/quorvel-" + key;
        settings.listen.address = "127.0.0.1";
        settings.listen.port = 0;
        settings.listen.insecure = true;
        std::string complaint;
        if (server->Start(settings, &complaint) != 0) {
            std::fprintf(stderr, "%s: %s\n", key.c_str(), complaint.c_str());
            return 1;
        }
        return 0;
    }
    std::string Target() const { return "127.0.0.1:" + std::to_string(server->Port()); }

    sim::CSimDevice device{std::make_unique<sim::CMagSimModel>(kModel), {true, 20.0, {}}};
    CMagExp exp;
    CTaskQueue queue;
    std::unique_ptr<CInstrumentController> controller;
    std::unique_ptr<remote::CInstrumentServer> server;
};

}  // namespace quorvel::bench
