#include <gmock/gmock.h>
#include <grpcpp/grpcpp.h>
#include <gtest/gtest.h>

#include <memory>
#include <thread>

#include "HotPlate.grpc.pb.h"
#include "StepProgram.grpc.pb.h"
#include "Stirring.grpc.pb.h"
#include "engine/control/task_queue.h"
#include "platform/clock.h"
#include "remote/grpc/instrument_server.h"
#include "remote/mdns_announcer.h"
#include "support/exp_rig.h"
#include "support/run_until.h"

namespace quorvel::remote {
namespace {

namespace stirring = sila2::com::quorvel::mixing::stirring::v1;
namespace hotplate = sila2::com::quorvel::heatingcooling::hotplate::v1;
namespace stepprogram = sila2::com::quorvel::mixing::stepprogram::v1;

// A server on loopback over the controller of a simulated stirrer; the test's own thread
// plays the owner thread while it waits.
struct CServerRig {
    CServerRig() : rig(9) {
        CServeSettings settings;
        settings.folder = folder.Dir() + "sila";
        settings.listen.address = "127.0.0.1";
        settings.listen.port = 0;
        settings.listen.insecure = true;
        std::string complaint;
        EXPECT_EQ(server.Start(settings, &complaint), 0) << complaint;
        channel = grpc::CreateChannel("127.0.0.1:" + std::to_string(server.Port()),
                                      grpc::InsecureChannelCredentials());
    }
    ~CServerRig() {
        server.Shutdown(1000);
        controller.StopEverything();
    }
    template <class Done>
    bool RunUntil(Done done, int timeoutMs = 8000) {
        return test::RunUntil(queue, done, timeoutMs);
    }

    test::CMagExpRig rig;
    test::CTempDir folder;
    CTaskQueue queue;
    CInstrumentController controller{std::make_unique<CMagFamily>(rig.exp), queue};
    CInstrumentServer server{controller, queue, "ttySIM0", "sim"};
    std::shared_ptr<grpc::Channel> channel;
};

// Clients that vanish in the middle of a subscription leave no stream behind, and the
// run they watched goes on.
TEST(RemoteServer, VanishedSubscribersFreeTheirStreams) {
    CServerRig r;
    CObservedState& state = r.server.Instrument().State();
    ASSERT_EQ(state.WatcherCount(), 0u);
    {
        auto stub = hotplate::HotPlate::NewStub(r.channel);
        std::vector<std::unique_ptr<grpc::ClientContext>> contexts;
        std::vector<
            std::unique_ptr<grpc::ClientReader<hotplate::Subscribe_ActualTemperature_Responses>>>
            readers;
        for (int i = 0; i < 5; ++i) {
            contexts.push_back(std::make_unique<grpc::ClientContext>());
            readers.push_back(stub->Subscribe_ActualTemperature(contexts.back().get(), {}));
            hotplate::Subscribe_ActualTemperature_Responses first;
            ASSERT_TRUE(readers.back()->Read(&first)) << "the current value comes at once";
        }
        EXPECT_EQ(state.WatcherCount(), 5u);
        ASSERT_FALSE(r.server.Instrument().StartHeating(40, 1).Failed());
        for (auto& context : contexts)
            context->TryCancel();
    }
    EXPECT_TRUE(r.RunUntil([&] { return state.WatcherCount() == 0; }));
    EXPECT_TRUE(r.controller.Busy(CRunKind::kTemp));
}

// Clients that vanish while they follow a running program (its execution info and its
// intermediate responses) free their streams, and the program runs on.
TEST(RemoteServer, ClientsThatVanishFromARunningProgramFreeTheirStreams) {
    CServerRig r;
    CProgramExecution& execution = r.server.Instrument().Program();
    std::atomic<bool> done{false};
    std::string failure;
    std::thread client([&] {
        auto stub = stepprogram::StepProgram::NewStub(r.channel);
        stepprogram::RunProgram_Parameters parameters;
        auto* step = parameters.add_steps();
        step->mutable_runtime()->set_value(600);
        step->mutable_speed()->set_value(300);
        step->mutable_temperature()->set_value(40);
        step->mutable_resttime()->set_value(0);
        step->mutable_cycles()->set_value(1);
        sila2::org::silastandard::CommandConfirmation confirmation;
        {
            grpc::ClientContext context;
            const grpc::Status started = stub->RunProgram(&context, parameters, &confirmation);
            if (!started.ok()) failure = "RunProgram: " + started.error_message();
        }
        std::vector<std::unique_ptr<grpc::ClientContext>> contexts;
        std::vector<std::unique_ptr<grpc::ClientReader<sila2::org::silastandard::ExecutionInfo>>>
            infos;
        std::vector<
            std::unique_ptr<grpc::ClientReader<stepprogram::RunProgram_IntermediateResponses>>>
            intermediates;
        for (int i = 0; i < 3 && failure.empty(); ++i) {
            contexts.push_back(std::make_unique<grpc::ClientContext>());
            infos.push_back(
                stub->RunProgram_Info(contexts.back().get(), confirmation.commandexecutionuuid()));
            sila2::org::silastandard::ExecutionInfo info;
            if (!infos.back()->Read(&info)) failure = "no execution info";
            contexts.push_back(std::make_unique<grpc::ClientContext>());
            intermediates.push_back(stub->RunProgram_Intermediate(
                contexts.back().get(), confirmation.commandexecutionuuid()));
            stepprogram::RunProgram_IntermediateResponses position;
            if (!intermediates.back()->Read(&position)) failure = "no intermediate response";
        }
        while (failure.empty() && execution.WatcherCount() < 6)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        for (auto& context : contexts)
            context->TryCancel();
        done = true;
    });
    EXPECT_TRUE(r.RunUntil([&] { return done.load(); }, 20000));
    client.join();
    ASSERT_EQ(failure, "");
    EXPECT_TRUE(r.RunUntil([&] { return execution.WatcherCount() == 0; }));
    EXPECT_TRUE(r.controller.Busy(CRunKind::kProgram)) << "the program runs on";
}

// A command is answered on the owner thread, which the gRPC thread never waits for: while
// the owner thread is busy the call waits, and a server that shuts down answers it.
TEST(RemoteServer, ACommandWaitsForTheOwnerThreadNotOnIt) {
    CServerRig r;
    auto stub = stirring::Stirring::NewStub(r.channel);
    grpc::Status status;
    std::atomic<bool> answered{false};
    std::thread client([&] {
        grpc::ClientContext context;
        stirring::StartStirring_Parameters parameters;
        parameters.mutable_speed()->set_value(300);
        stirring::StartStirring_Responses response;
        status = stub->StartStirring(&context, parameters, &response);
        answered = true;
    });
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(answered.load()) << "the owner thread has not run the command yet";
    r.server.Shutdown(1000);
    client.join();
    EXPECT_EQ(status.error_code(), grpc::StatusCode::ABORTED);
    EXPECT_FALSE(r.controller.Busy(CRunKind::kSpeed));
}

// Oversized messages are refused before a service sees them; a long list that fits is
// refused as a validation error of its parameter; neither starts anything.
TEST(RemoteServer, OversizedAndOverlongRequestsAreRefused) {
    CServerRig r;
    auto stub = stepprogram::StepProgram::NewStub(r.channel);
    const auto run = [&](int steps) {
        stepprogram::RunProgram_Parameters parameters;
        for (int i = 0; i < steps; ++i) {
            auto* step = parameters.add_steps();
            step->mutable_runtime()->set_value(60);
            step->mutable_speed()->set_value(300);
            step->mutable_temperature()->set_value(40);
            step->mutable_resttime()->set_value(0);
            step->mutable_cycles()->set_value(1);
        }
        grpc::ClientContext context;
        sila2::org::silastandard::CommandConfirmation confirmation;
        return stub->RunProgram(&context, parameters, &confirmation);
    };
    EXPECT_EQ(run(100000).error_code(), grpc::StatusCode::RESOURCE_EXHAUSTED);
    const grpc::Status overlong = run(1001);
    EXPECT_EQ(overlong.error_code(), grpc::StatusCode::ABORTED);
    EXPECT_FALSE(r.controller.Busy(CRunKind::kProgram));
}

TEST(Announcement, RecordsCarryTheServerAndItsCertificateLineByLine) {
    const std::string pem = "-----BEGIN CERTIFICATE-----\nMIIB\nAbC=\n-----END CERTIFICATE-----\n";
    const std::vector<std::string> records =
        AnnouncementRecords("2.0.0", "Bench 3", std::string(400, 'd'), pem);
    EXPECT_THAT(records, ::testing::ElementsAre("version=2.0.0", "server_name=Bench 3",
                                                "description=" + std::string(255 - 12, 'd'),
                                                "ca0=-----BEGIN CERTIFICATE-----", "ca1=MIIB",
                                                "ca2=AbC=", "ca3=-----END CERTIFICATE-----"));
    EXPECT_EQ(AnnouncementRecords("1", "n", "d", "").size(), 3u);
}

}  // namespace
}  // namespace quorvel::remote
