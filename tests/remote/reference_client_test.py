"""The reference SiLA 2 client, which knows nothing of our code, drives a simulated stirrer
through 'quorvel-cli serve' over TLS: features, lock, stirring and heating (checked on the
wire in the simulator's transcript), subscriptions, errors, and the identity kept across
a restart, the run alarms with their thresholds, the run data of a recording, an
overhead stirrer's auxiliary reading started and stopped by the client, and every stirrer
the scan finds served at once.

Usage: reference_client_test.py QUORVEL_SIM QUORVEL_CLI WORK_FOLDER
"""

import os
import signal
import subprocess
import sys
import threading
import time

from sila2.client import SilaClient
from sila2.framework import DefinedExecutionError, FrameworkError, ValidationError

from cli_checks import SERVING, expect, fail, private_cli

SIM, BUILT_CLI, WORK = sys.argv[1:4]
CLI = os.path.join(WORK, "bin", "quorvel-cli")


def start_simulator(transcript):
    sim = subprocess.Popen([SIM, "--model", "9", "--time-scale", "30", "--transcript", transcript],
                           stdout=subprocess.PIPE, text=True)
    return sim, sim.stdout.readline().strip()


def start_server(port):
    server = subprocess.Popen([CLI, "serve", "--instrument", port, "--port", "0", "--bind",
                               "127.0.0.1", "--folder", os.path.join(WORK, "sila"), "--lang", "en"],
                              stdout=subprocess.PIPE, text=True)
    line = server.stdout.readline()
    match = SERVING.search(line)
    if not match:
        server.kill()
        fail("the server did not say where it serves: " + repr(line))
    return server, int(match.group(2)), match.group(3), match.group(4)


def stop_server(server):
    server.send_signal(signal.SIGTERM)
    expect(server.wait(timeout=30) == 0, "SIGTERM ends the server with status 0")


def raises(kind, call, check=lambda e: True):
    try:
        call()
    except kind as error:
        return check(error)
    except Exception as error:  # noqa: BLE001 - any other error is the fault we look for
        print("  got", type(error).__name__, error)
        return False
    return False


def parameter_of(error):
    """The fully qualified identifier of the parameter a validation error names."""
    parameter = error.parameter_fully_qualified_identifier
    return str(getattr(parameter, "fully_qualified_identifier", parameter))


def wait_for_frame(transcript, frame, seconds=10):
    deadline = time.time() + seconds
    while time.time() < deadline:
        with open(transcript, encoding="ascii") as f:
            if any(line.split(">", 1)[-1].strip().startswith(frame)
                   for line in f if ">" in line):
                return True
        time.sleep(0.1)
    return False


def values_until(subscription, good, seconds=20):
    """Collects the subscription's values until good(values) holds or time is up."""
    seen, done = [], threading.Event()

    def take(value):
        seen.append(value)
        if good(seen):
            done.set()

    subscription.add_callback(take)
    done.wait(seconds)
    subscription.cancel()
    return seen


def check_cancel(client, transcript, held):
    """The countdown reports its time left; CancelController cancels it and a program (motor
    and heater off on the wire), and an execution UUID that runs nothing is refused."""
    features = client.SiLAService.ImplementedFeatures.get()
    expect({"org.silastandard/core.commands/CancelController/v1",
            "com.quorvel/mixing/CountdownTimer/v1"} <= set(features),
           "CancelController and CountdownTimer are listed")
    cancel, timer = client.CancelController, client.CountdownTimer
    expect(raises(ValidationError, lambda: timer.RunTimer(90, metadata=held),
                  lambda e: parameter_of(e).endswith("RunTimer/Parameter/Duration")),
           "a duration of no whole minutes is a validation error naming Duration")
    countdown = timer.RunTimer(120, metadata=held)
    left = values_until(countdown.subscribe_to_intermediate_responses(),
                        lambda v: len({r.TimeLeft for r in v}) >= 2)
    expect(len(left) >= 2 and 0 < left[-1].TimeLeft < left[0].TimeLeft <= 120,
           "the countdown's time left goes down: %s" % [r.TimeLeft for r in left])
    expect(raises(DefinedExecutionError, lambda: timer.RunTimer(60, metadata=held),
                  lambda e: e.identifier == "FunctionRunning"),
           "a second countdown is FunctionRunning")
    cancel.CancelCommand(str(countdown.execution_uuid), metadata=held)
    expect(raises(DefinedExecutionError, countdown.get_responses,
                  lambda e: e.identifier == "Cancelled" and "cancelled" in e.message),
           "the cancelled countdown's result is Cancelled with the station's text")

    run = client.StepProgram.RunProgram([(30, 300, 40.0, 0, 1), (30, 500, 45.0, 0, 1)],
                                        metadata=held)
    values_until(run.subscribe_to_intermediate_responses(), lambda v: True)
    open(transcript, "w").close()
    cancel.CancelCommand(str(run.execution_uuid), metadata=held)
    expect(wait_for_frame(transcript, "FE C3 00") and wait_for_frame(transcript, "FE C4 00"),
           "cancelling the program switches motor and heater off on the wire")
    expect(raises(DefinedExecutionError, run.get_responses,
                  lambda e: e.identifier == "Cancelled"),
           "the cancelled program's result is Cancelled")
    expect(raises(DefinedExecutionError,
                  lambda: cancel.CancelCommand(str(run.execution_uuid), metadata=held),
                  lambda e: e.identifier == "InvalidCommandExecutionUUID"),
           "cancelling what no longer runs is InvalidCommandExecutionUUID")
    expect(raises(FrameworkError,
                  lambda: cancel.CancelCommand("00000000-0000-4000-8000-000000000000")),
           "a cancel without the lock identifier is refused")
    cancel.CancelAll(metadata=held)


def check_alarms(client, held):
    """A limit set remotely raises its alarm while heating, which a client acknowledges."""
    alarms = client.RunAlarms
    first = values_until(alarms.CurrentAlarms.subscribe(), lambda v: True)
    expect(first and first[0] == [], "no alarm is waiting at first")
    expect(raises(ValidationError,
                  lambda: alarms.SetAlarmThresholds([("LimitTenths", 9999)], metadata=held),
                  lambda e: parameter_of(e).endswith("SetAlarmThresholds/Parameter/Thresholds")
                  and "LimitTenths" in e.message and "5000" in e.message),
           "a limit beyond the settings page's range is a validation error naming it")
    alarms.SetAlarmThresholds([("LimitOn", 1), ("LimitTenths", 150), ("SwitchOffAtLimit", 1)],
                              metadata=held)
    read = {t.Name: t.Value for t in alarms.AlarmThresholds.get()}
    expect(read["LimitOn"] == 1 and read["LimitTenths"] == 150 and read["SpeedOn"] == 1,
           "the thresholds read back as set: %s" % read)
    with open(os.path.join(WORK, "bin", "SoftParameter.ini"), encoding="utf-8") as f:
        expect("LimitTenths=150" in f.read(), "the thresholds are kept in the settings file")

    client.HotPlate.StartHeating(40.0, 1, metadata=held)
    raised = values_until(alarms.CurrentAlarms.subscribe(), lambda v: len(v[-1]) > 0)
    alarm = raised[-1][0] if raised and raised[-1] else None
    expect(alarm is not None and alarm.Kind == "TemperatureLimit" and alarm.SetValue == 150
           and alarm.Value > 150 and alarm.Action == "HeaterOff" and not alarm.Acknowledged,
           "the plate above the limit raises TemperatureLimit and the heater is switched off: %s"
           % (alarm,))
    expect(raises(DefinedExecutionError, lambda: alarms.AcknowledgeAlarm(999, metadata=held),
                  lambda e: e.identifier == "UnknownAlarm"),
           "acknowledging an unknown alarm is UnknownAlarm")
    alarms.AcknowledgeAlarm(alarm.Id, metadata=held)
    left = values_until(alarms.CurrentAlarms.subscribe(), lambda v: v[-1] == [])
    expect(left and left[-1] == [], "the acknowledged alarm leaves the list")
    alarms.SetAlarmThresholds([("LimitOn", 0)], metadata=held)


def start_servers(count, options, env=None):
    """'quorvel-cli serve' with the options, once it serves count instruments: the process
    and each server's (serial port, listening port, UUID, certificate)."""
    server = subprocess.Popen([CLI, "serve", "--port", "0", "--bind", "127.0.0.1", "--folder",
                               os.path.join(WORK, "sila"), "--lang", "en", *options],
                              stdout=subprocess.PIPE, text=True, env=env)
    served = []
    while len(served) < count:
        line = server.stdout.readline()
        if not line:
            server.kill()
            fail("the server served %d of %d instruments" % (len(served), count))
        match = SERVING.search(line)
        if match:
            served.append((match.group(1), int(match.group(2)), match.group(3), match.group(4)))
    return server, served


def connect(listen_port, certificate):
    with open(certificate, "rb") as f:
        return SilaClient("127.0.0.1", listen_port, root_certs=f.read())


def check_run_data(recording, what):
    """The whole run data, a page at a time, and the refusal of a negative index."""
    first = recording.GetRunData(0)
    samples = list(first.Samples)
    while len(samples) < first.TotalSamples:
        samples += recording.GetRunData(len(samples)).Samples
    expect(first.TotalSamples >= 2 and len(samples) == first.TotalSamples and
           all(a.Time <= b.Time for a, b in zip(samples, samples[1:])),
           "the run data of %s download with their times in order: %d samples"
           % (what, first.TotalSamples))
    expect(raises(ValidationError, lambda: recording.GetRunData(-1),
                  lambda e: parameter_of(e).endswith("GetRunData/Parameter/FirstSample")),
           "a negative first sample is a validation error naming FirstSample")
    return samples


def frames_of(transcript, command):
    with open(transcript, encoding="ascii") as f:
        return sum(1 for line in f if line.split(">", 1)[-1].strip().startswith(command))


def check_reading_commands(client, transcript):
    """A client starts the reading (its polls appear on the wire) and stops it (they end)."""
    reading = client.AuxiliaryReading
    before = frames_of(transcript, "FE C7")
    reading.StartReading()
    deadline = time.time() + 10
    while frames_of(transcript, "FE C7") < before + 2 and time.time() < deadline:
        time.sleep(0.1)
    expect(frames_of(transcript, "FE C7") >= before + 2 and reading.IsReading.get() and
           client.InstrumentStatus.RunningFunctions.get() == ["auxiliary"],
           "StartReading polls the reading on the wire")
    expect(raises(DefinedExecutionError, reading.StartReading,
                  lambda e: e.identifier == "FunctionRunning"),
           "a second StartReading is the FunctionRunning error")
    reading.StopReading()
    polled = frames_of(transcript, "FE C7")
    time.sleep(2.5)  # more than two of the reading's polling periods
    expect(not reading.IsReading.get() and frames_of(transcript, "FE C7") == polled,
           "StopReading ends the polls")


def check_overhead_reading():
    """An overhead stirrer with the reading: a client starts and stops it, and it shows in
    the status and the run data."""
    transcript = os.path.join(WORK, "overhead-transcript.txt")
    open(transcript, "w").close()
    sim, port = start_other_simulator("--family", "overhead", "--model", "4", "--transcript",
                                      transcript)
    try:
        server, served = start_servers(1, ["--family", "overhead", "--model", "4",
                                           "--instrument", port])
        try:
            client = connect(served[0][1], served[0][3])
            status = client.InstrumentStatus
            expect(status.Family.get() == "overhead", "the overhead stirrer is served")
            check_reading_commands(client, transcript)
            recording = client.Recording
            recording.StartRecording()
            values_until(recording.SampleCount.subscribe(), lambda v: v[-1] >= 2)
            readings = values_until(status.AuxiliaryReading.subscribe(), lambda v: v[-1] != [])
            recording.StopRecording()
            reading = readings[-1][0] if readings and readings[-1] else None
            expect(reading is not None and reading.State == 0 and reading.Value == 10.0,
                   "the auxiliary reading shows state and value: %s" % (reading,))
            last = check_run_data(recording, "the overhead stirrer")[-1]
            expect(last.AuxiliaryValue == 10.0 and last.Temperature == 0,
                   "its run data carry the auxiliary reading: %s" % (last,))
            client.close()
        finally:
            stop_server(server)
    finally:
        sim.send_signal(signal.SIGINT)
        sim.wait(timeout=10)


def check_serving_every_instrument():
    """Without --instrument every stirrer the scan finds is a server of its own, with its own
    alarm thresholds, which stay its own when the ports come in the other order."""
    sims = [start_other_simulator("--model", model) for model in ("9", "5")]
    try:
        ports = [port for _, port in sims]
        limits = {ports[0]: 310, ports[1]: 320}
        env = dict(os.environ, QUORVEL_PORTS=":".join(ports))
        server, served = start_servers(2, [], env)
        try:
            expect(sorted(s[0] for s in served) == sorted(ports) and
                   len({s[1] for s in served}) == 2 and len({s[2] for s in served}) == 2,
                   "both simulators are served, each on its own port with its own UUID")
            for port, listen_port, uuid, certificate in served:
                client = connect(listen_port, certificate)
                expect(client.SiLAService.ServerUUID.get() == uuid and
                       client.InstrumentStatus.Port.get() == port,
                       "the server on %d drives %s" % (listen_port, port))
                client.RunAlarms.SetAlarmThresholds([("LimitOn", 1), ("LimitTenths", limits[port])])
                client.close()
        finally:
            stop_server(server)
        env = dict(os.environ, QUORVEL_PORTS=":".join(reversed(ports)))
        server, served = start_servers(2, [], env)
        try:
            expect([s[0] for s in served] == list(reversed(ports)), "served in the other order")
            for port, listen_port, _, certificate in served:
                client = connect(listen_port, certificate)
                read = {t.Name: t.Value for t in client.RunAlarms.AlarmThresholds.get()}
                expect(read["LimitOn"] == 1 and read["LimitTenths"] == limits[port],
                       "%s keeps its own limit: %s" % (port, read["LimitTenths"]))
                client.close()
        finally:
            stop_server(server)
    finally:
        for sim, _ in sims:
            sim.send_signal(signal.SIGINT)
            sim.wait(timeout=10)


def start_other_simulator(*options):
    sim = subprocess.Popen([SIM, *options], stdout=subprocess.PIPE, text=True)
    return sim, sim.stdout.readline().strip()


def main():
    private_cli(BUILT_CLI, WORK)
    transcript = os.path.join(WORK, "transcript.txt")
    open(transcript, "w").close()
    sim, port = start_simulator(transcript)
    try:
        drive(transcript, port)
    finally:
        sim.send_signal(signal.SIGINT)
        sim.wait(timeout=10)
    check_overhead_reading()
    check_serving_every_instrument()
    print("result=pass")


def drive(transcript, port):
    """Everything the client does, against a server on the simulator's port."""
    server, listen_port, uuid, certificate = start_server(port)
    try:
        expect(os.stat(certificate.replace(".crt", ".key")).st_mode & 0o077 == 0,
               "the made key is readable by its owner alone")
        plain = lambda: SilaClient("127.0.0.1", listen_port, insecure=True)  # noqa: E731
        expect(raises(Exception, plain, lambda e: True), "a plaintext client is refused")

        with open(certificate, "rb") as f:
            client = SilaClient("127.0.0.1", listen_port, root_certs=f.read())
        service = client.SiLAService
        expect(service.ServerUUID.get() == uuid, "the client reads the server's UUID")
        features = service.ImplementedFeatures.get()
        expect({"org.silastandard/core/LockController/v1", "com.quorvel/mixing/Stirring/v1",
                "com.quorvel/heatingcooling/HotPlate/v1",
                "com.quorvel/mixing/InstrumentStatus/v1"} <= set(features),
               "the stirrer's features are listed: " + ", ".join(features))
        expect(raises(DefinedExecutionError,
                      lambda: service.GetFeatureDefinition("com.quorvel/mixing/Centrifuge/v1"),
                      lambda e: e.identifier == "UnimplementedFeature"),
               "an unknown feature is UnimplementedFeature")
        status = client.InstrumentStatus
        expect((status.Family.get(), status.Model.get(), status.Port.get()) ==
               ("magnetic", "Lumo-10", port), "the status names family, model and port")
        service.SetServerName("Bench 3 stirrer")

        lock = client.LockController
        lock.LockServer("ci-lock", 0)
        expect(lock.IsLocked.get(), "the server is locked")
        held = [lock.LockIdentifier("ci-lock")]
        stirring = client.Stirring
        expect(raises(FrameworkError, lambda: stirring.StartStirring(600)),
               "a call without the lock identifier is refused")
        expect(raises(DefinedExecutionError,
                      lambda: stirring.StartStirring(600, metadata=[lock.LockIdentifier("other")]),
                      lambda e: e.identifier == "InvalidLockIdentifier"),
               "a call with another client's identifier gets InvalidLockIdentifier")
        expect(raises(ValidationError, lambda: stirring.StartStirring(5000, metadata=held),
                      lambda e: parameter_of(e).endswith("StartStirring/Parameter/Speed") and "1500" in e.message),
               "a speed beyond the model's range is a validation error naming Speed")

        stirring.StartStirring(600, metadata=held)
        expect(wait_for_frame(transcript, "FE C0 02 58") and wait_for_frame(transcript, "FE C3 01"),
               "the set speed 600 and the motor switch reach the wire")
        expect(raises(DefinedExecutionError, lambda: stirring.StartStirring(700, metadata=held),
                      lambda e: e.identifier == "FunctionRunning" and "already running" in e.message),
               "a second start is FunctionRunning with the station's text")
        speeds = values_until(stirring.ActualSpeed.subscribe(), lambda v: v[-1] == 600)
        expect(speeds and speeds[-1] == 600, "the actual speed reaches 600: %s" % speeds)

        hot_plate = client.HotPlate
        expect(raises(ValidationError, lambda: hot_plate.StartHeating(900.0, 1, metadata=held),
                      lambda e: parameter_of(e).endswith("Temperature")),
               "a temperature beyond the range is a validation error naming Temperature")
        hot_plate.StartHeating(60.0, 1, metadata=held)
        temps = values_until(hot_plate.ActualTemperature.subscribe(),
                             lambda v: len(set(v)) >= 3)
        expect(len(set(temps)) >= 3, "the actual temperature changes while heating: %s" % temps)

        stirring.StopStirring(metadata=held)
        hot_plate.StopHeating(metadata=held)
        expect(wait_for_frame(transcript, "FE C3 00") and wait_for_frame(transcript, "FE C4 00"),
               "motor and heater off on the wire")
        running = values_until(status.RunningFunctions.subscribe(), lambda v: v[-1] == [])
        expect(running and running[-1] == [], "nothing runs after the stops")

        recording = client.Recording
        recording.StartRecording(metadata=held)
        samples = values_until(recording.SampleCount.subscribe(), lambda v: v[-1] >= 2)
        # The plate at rest gives equal samples: each still comes, told apart by its index.
        indices = [s.Index for s in values_until(recording.LatestSample.subscribe(),
                                                 lambda v: len(v) >= 4)][-3:]
        expect(len(indices) == 3 and indices == list(range(indices[0], indices[0] + 3)),
               "the latest sample comes with every sample, its index counting: %s" % indices)
        latest = recording.LatestSample.get()
        recording.StopRecording(metadata=held)
        expect(samples and samples[-1] >= 2 and latest.Speed == 0 and latest.Temperature > 20,
               "a recording counts its samples and tells the latest: %s" % (latest,))
        downloaded = check_run_data(recording, "the recording")
        expect(all(s.Temperature > 20 and s.AuxiliaryState == 0 for s in downloaded),
               "they carry the plate's temperature and no auxiliary reading")
        expect(values_until(status.AuxiliaryReading.subscribe(), lambda v: True)[:1] == [[]],
               "a magnetic stirrer has no auxiliary reading")

        program = client.StepProgram
        expect(raises(DefinedExecutionError,
                      lambda: program.RunProgram([(5, 99999, 40.0, 0, 1)], metadata=held),
                      lambda e: e.identifier == "ProgramRefused" and "1500" in e.message),
               "a step beyond the model's range is ProgramRefused with the list check's text")
        run = program.RunProgram([(2, 300, 40.0, 0, 1), (60, 500, 45.0, 0, 1)], metadata=held)
        steps = values_until(run.subscribe_to_intermediate_responses(), lambda v: v[-1].Step == 2)
        expect(steps and steps[0].Step == 1 and steps[-1].Step == 2 and
               steps[-1].Phase == "run" and steps[-1].PhaseTimeLeft > 0,
               "the program's intermediate responses go from step 1 to step 2")
        open(transcript, "w").close()
        program.StopProgram(metadata=held)
        expect(wait_for_frame(transcript, "FE C3 00") and wait_for_frame(transcript, "FE C4 00"),
               "stopping the program switches motor and heater off on the wire")
        expect(raises(DefinedExecutionError, run.get_responses,
                      lambda e: e.identifier == "ProgramStopped"),
               "the stopped program's result is ProgramStopped")
        check_cancel(client, transcript, held)
        check_alarms(client, held)
        lock.UnlockServer("ci-lock")
        expect(not lock.IsLocked.get(), "the server is unlocked")
        client.close()
    finally:
        if server.poll() is None:
            stop_server(server)

    server, listen_port, again, certificate = start_server(port)
    try:
        with open(certificate, "rb") as f:
            client = SilaClient("127.0.0.1", listen_port, root_certs=f.read())
        expect(again == uuid and client.SiLAService.ServerName.get() == "Bench 3 stirrer",
               "UUID and name are kept across a restart")
        client.close()
    finally:
        stop_server(server)


main()
