/*
 * Runs the remote instrument server end to end over loopback, with generated gRPC stubs, or a
 * generic stub for raw bytes. Each test builds a CServerRig, which starts the server and connects
 * a channel to it. Commands and stream bookkeeping are handled on the owner thread, which is the
 * test thread itself. So blocking client calls run on a separate std::thread while the test thread
 * pumps the queue through RunUntil, and results cross back through atomics or are read only after
 * join. The checks cover stream cleanup when clients cancel, shutdown answering a waiting call,
 * size and validation limits, malformed bytes, paged downloads and the mDNS announcement records.
 */
#include <gmock/gmock.h>
#include <grpcpp/generic/generic_stub.h>
#include <grpcpp/grpcpp.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <memory>
#include <thread>

#include "HotPlate.grpc.pb.h"
#include "InstrumentStatus.grpc.pb.h"
#include "Recording.grpc.pb.h"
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
namespace recording = sila2::com::quorvel::mixing::recording::v1;
namespace status = sila2::com::quorvel::mixing::instrumentstatus::v1;

// A server on loopback over the controller of a simulated stirrer; the test's own thread
// plays the owner thread while it waits.
struct CServerRig {
    // The controller takes rig.exp and queue, and the server takes the controller. Both are
    // already built here because members are constructed in declaration order.
    CServerRig() : rig(9) {
        CServeSettings settings;
        settings.folder = folder.Dir() + "sila";
        settings.listen.address = "127.0.0.1";
        // Port 0 lets the system choose a free port, so runs do not collide; Port() reports the
        // bound one, which is why the channel is made only after Start.
        settings.listen.port = 0;
        settings.listen.insecure = true;
        std::string complaint;
        // Start returns 0 on success and otherwise explains itself in complaint.
        EXPECT_EQ(server.Start(settings, &complaint), 0) << complaint;
        channel = grpc::CreateChannel("127.0.0.1:" + std::to_string(server.Port()),
                                      grpc::InsecureChannelCredentials());
    }
    // The server goes first, so no remote call is still open while the controller stops its runs.
    ~CServerRig() {
        server.Shutdown(1000);
        controller.StopEverything();
    }
    template <class Done>
    bool RunUntil(Done done, int timeoutMs = 8000) {
        // Runs queued tasks on this thread until done returns true or the timeout passes, and
        // reports which happened.
        return test::RunUntil(queue, done, timeoutMs);
    }

    test::CMagExpRig rig;
    test::CTempDir folder;
    CTaskQueue queue;
    // Declared after rig and queue, which it uses; destroyed in reverse order, after server.
    CInstrumentController controller{std::make_unique<CMagFamily>(rig.exp), queue};
    CInstrumentServer server{controller, queue, "ttySIM0", "sim"};
    std::shared_ptr<grpc::Channel> channel;
};

// Clients that vanish in the middle of a subscription leave no stream behind, and the
// run they watched goes on.
TEST(RemoteServer, VanishedSubscribersFreeTheirStreams) {
    // Start every run after this point, because every stream below is expected to be gone at the
    // end.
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
            // The first read proves the server has registered this subscription before the count
            // is checked.
            ASSERT_TRUE(readers.back()->Read(&first)) << "the current value comes at once";
        }
        EXPECT_EQ(state.WatcherCount(), 5u);
        // A live run is started so the test can show that it outlives its watchers.
        ASSERT_FALSE(r.server.Instrument().StartHeating(40, 1).Failed());
        // Cancelling stands in for a client that vanishes; the readers and contexts are destroyed
        // at the end of the block.
        for (auto& context : contexts)
            context->TryCancel();
    }
    // Streams are released asynchronously on the owner thread, so the queue is pumped until the
    // count falls to zero.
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
    // The calls block until the owner thread answers, so they run on their own thread while this
    // thread pumps the queue.
    std::thread client([&] {
        auto stub = stepprogram::StepProgram::NewStub(r.channel);
        stepprogram::RunProgram_Parameters parameters;
        auto* step = parameters.add_steps();
        // One step long enough that the program is still running when the test ends.
        step->mutable_runtime()->set_value(600);
        step->mutable_speed()->set_value(300);
        step->mutable_temperature()->set_value(40);
        step->mutable_resttime()->set_value(0);
        step->mutable_cycles()->set_value(1);
        sila2::org::silastandard::CommandConfirmation confirmation;
        {
            grpc::ClientContext context;
            const grpc::Status started = stub->RunProgram(&context, parameters, &confirmation);
            // failure is a plain string written only by this thread; the test thread reads it
            // after join.
            if (!started.ok()) failure = "RunProgram: " + started.error_message();
        }
        std::vector<std::unique_ptr<grpc::ClientContext>> contexts;
        std::vector<std::unique_ptr<grpc::ClientReader<sila2::org::silastandard::ExecutionInfo>>>
            infos;
        std::vector<
            std::unique_ptr<grpc::ClientReader<stepprogram::RunProgram_IntermediateResponses>>>
            intermediates;
        // Three rounds of one info stream and one intermediate stream each make the six watchers
        // awaited below.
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
        // Registration is asynchronous, so the client polls until all six streams are counted
        // before cancelling them.
        while (failure.empty() && execution.WatcherCount() < 6)
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        for (auto& context : contexts)
            context->TryCancel();
        done = true;
    });
    EXPECT_TRUE(r.RunUntil([&] { return done.load(); }, 20000));
    client.join();
    // This is safe to read only now that the client thread has been joined.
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
    // The test thread never pumps the queue here, so this call cannot be answered by the owner
    // thread.
    std::thread client([&] {
        grpc::ClientContext context;
        stirring::StartStirring_Parameters parameters;
        parameters.mutable_speed()->set_value(300);
        stirring::StartStirring_Responses response;
        status = stub->StartStirring(&context, parameters, &response);
        answered = true;
    });
    // Gives the call time to reach the server, where it waits for the owner thread.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    EXPECT_FALSE(answered.load()) << "the owner thread has not run the command yet";
    // Shutdown answers the still-waiting call with ABORTED instead of leaving the client blocked.
    r.server.Shutdown(1000);
    client.join();
    EXPECT_EQ(status.error_code(), grpc::StatusCode::ABORTED);
    // The command never ran on the owner thread, so stirring never started.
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
    // This message is larger than the server accepts, so gRPC refuses it with RESOURCE_EXHAUSTED
    // before the service sees it.
    EXPECT_EQ(run(100000).error_code(), grpc::StatusCode::RESOURCE_EXHAUSTED);
    // This list fits in a message but has more steps than a program may have. It is answered even
    // though no queue is pumped, so the length is checked before the command reaches the owner
    // thread.
    const grpc::Status overlong = run(1001);
    EXPECT_EQ(overlong.error_code(), grpc::StatusCode::ABORTED);
    EXPECT_FALSE(r.controller.Busy(CRunKind::kProgram));
}

// Sends bytes as the request of a method, as a client with a broken encoder would, and
// plays the owner thread until the answer comes.
grpc::Status CallWithBytes(CServerRig& r, const std::string& method, const std::string& bytes) {
    // A generic stub sends the ByteBuffer as it stands and skips protobuf encoding, so broken
    // bytes reach the server.
    grpc::GenericStub stub(r.channel);
    grpc::Slice slice(bytes);
    const grpc::ByteBuffer request(&slice, 1);
    grpc::ByteBuffer response;
    grpc::ClientContext context;
    grpc::Status status;
    std::atomic<bool> answered{false};
    // The call is asynchronous, so this thread stays free to pump the queue. The callback writes
    // status before setting answered, and the atomic store makes that write visible.
    stub.UnaryCall(&context, method, grpc::StubOptions(), &request, &response, [&](grpc::Status s) {
        status = std::move(s);
        answered = true;
    });
    EXPECT_TRUE(r.RunUntil([&] { return answered.load(); })) << method;
    return status;
}

// Bytes that are no message of the method's type are refused with an error status before
// any service sees them (gRPC's callback API answers them as UNIMPLEMENTED); the run goes
// on, and the same method with good bytes is served.
TEST(RemoteServer, MalformedMessagesAreRefusedAndHarmNothing) {
    CServerRig r;
    // A stirring run is started so each refusal can be shown to leave it running.
    ASSERT_FALSE(r.server.Instrument().StartStirring(300).Failed());
    // A gRPC method path is "/package.Service/" followed by the method name.
    const std::string stirring = "/sila2.com.quorvel.mixing.stirring.v1.Stirring/";
    struct CCase {
        const char* why;
        std::string method;
        std::string bytes;
    };
    const std::vector<CCase> cases = {
        {"a varint that never ends", stirring + "StopStirring", std::string(12, '\xff')},
        {"a field longer than the message", stirring + "StartStirring", "\x0a\x10\x08\x01"},
        {"a wire type that does not exist", stirring + "StopStirring", "\x0f\x01"},
        {"a group end without its start", stirring + "StopStirring", "\x0c"},
        {"a speed that is a broken message", stirring + "StartStirring", "\x0a\x02\x08\xff"},
    };
    for (const CCase& c : cases) {
        const grpc::Status refused = CallWithBytes(r, c.method, c.bytes);
        EXPECT_FALSE(refused.ok()) << c.why;
        // Checked after every case: a refused message must not stop the run.
        EXPECT_TRUE(r.controller.Busy(CRunKind::kSpeed)) << c.why;
    }
    // Empty bytes parse as a protobuf message with no fields set, so this is a valid StopStirring
    // request, and its success ends the run.
    const grpc::Status stopped = CallWithBytes(r, stirring + "StopStirring", "");
    EXPECT_TRUE(stopped.ok()) << stopped.error_message();
    EXPECT_FALSE(r.controller.Busy(CRunKind::kSpeed));
}

// A day's run at a sample a second downloads page by page, each reply far below the
// client's message limit; a negative index is refused.
TEST(RemoteServer, ADaysRunDataDownloadsInPagesThatFitAReply) {
    CServerRig r;
    constexpr int64_t kStart = 1714979289;
    constexpr int kDay = 24 * 3600;
    // 86400 samples, one per second. The fields are set to 65535 so the pages are as large as they
    // get.
    for (int i = 0; i < kDay; ++i)
        r.controller.Family().StoreSample({kStart + i, 65535, 65535, 65535, 65535, 3600});

    auto stub = recording::Recording::NewStub(r.channel);
    std::vector<int64_t> seconds;
    size_t largest = 0;
    grpc::Status negative;
    std::atomic<bool> done{false};
    std::thread client([&] {
        // Pages are read from index first onward. The loop stops on an error, on a wrong total, or
        // on an empty page past the end.
        for (int64_t first = 0;;) {
            grpc::ClientContext context;
            recording::GetRunData_Parameters parameters;
            parameters.mutable_firstsample()->set_value(first);
            recording::GetRunData_Responses page;
            if (!stub->GetRunData(&context, parameters, &page).ok() ||
                page.totalsamples().value() != kDay || page.samples().empty())
                break;
            largest = std::max(largest, page.ByteSizeLong());
            for (const auto& sample : page.samples())
                seconds.push_back(sample.time().hour() * 3600 + sample.time().minute() * 60 +
                                  sample.time().second());
            first += page.samples_size();
        }
        grpc::ClientContext context;
        recording::GetRunData_Parameters parameters;
        parameters.mutable_firstsample()->set_value(-1);
        recording::GetRunData_Responses page;
        negative = stub->GetRunData(&context, parameters, &page);
        done = true;
    });
    // A longer timeout than the default, because a whole day is fetched page by page.
    EXPECT_TRUE(r.RunUntil([&] { return done.load(); }, 60000));
    client.join();
    ASSERT_EQ(seconds.size(), static_cast<size_t>(kDay));
    for (size_t i = 1; i < seconds.size(); ++i)
        ASSERT_EQ((seconds[i] - seconds[0] + kDay) % kDay, static_cast<int64_t>(i)) << i;
    // 4 MiB / 8 = 524288 bytes, an eighth of gRPC's default 4 MiB receive limit.
    EXPECT_LT(largest, size_t{4} * 1024 * 1024 / 8) << "a page with the largest values";
    // A negative first index is refused as ABORTED.
    EXPECT_EQ(negative.error_code(), grpc::StatusCode::ABORTED);
}

// The description is cut so that its record, including the 12-character "description=" prefix, is
// 255 characters long. Each certificate line becomes its own caN record, numbered from 0.
TEST(Announcement, RecordsCarryTheServerAndItsCertificateLineByLine) {
    const std::string pem = "-----BEGIN CERTIFICATE-----\nMIIB\nAbC=\n-----END CERTIFICATE-----\n";
    const std::vector<std::string> records =
        AnnouncementRecords("2.0.0", "Bench 3", std::string(400, 'd'), pem);
    EXPECT_THAT(records, ::testing::ElementsAre("version=2.0.0", "server_name=Bench 3",
                                                "description=" + std::string(255 - 12, 'd'),
                                                "ca0=-----BEGIN CERTIFICATE-----", "ca1=MIIB",
                                                "ca2=AbC=", "ca3=-----END CERTIFICATE-----"));
    // An empty certificate adds no ca records, which leaves only version, server_name and
    // description.
    EXPECT_EQ(AnnouncementRecords("1", "n", "d", "").size(), 3u);
}

}  // namespace
}  // namespace quorvel::remote
