/*
 * Checks the server's stored identity, its TLS certificate and the feature identifiers. The first
 * load creates an identity with a fresh version-4 UUID and the given name. The identity is saved
 * and read back, and it is recreated when the file no longer holds a valid UUID. The certificate
 * carries that UUID and is kept only while it matches the UUID and its key. Feature ids are split
 * and joined, and each one's definition XML is looked up.
 */
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <fstream>
#include <regex>
#include <string>

#include "remote/feature_definitions.h"
#include "remote/feature_ids.h"
#include "remote/server_identity.h"
#include "remote/tls_certificate.h"
#include "support/temp_dir.h"

namespace quorvel::remote {
namespace {

using test::CTempDir;

TEST(ServerIdentity, IsMadeOnceKeptAndRemadeWhenTheFileIsDamaged) {
    CTempDir dir;
    // The port path becomes a file name: each slash turns into an underscore and ".server" is
    // appended. dir.Dir() ends with a slash, so it can be joined directly.
    const std::string path = IdentityPath(dir.Dir() + "sila", "/dev/serial/by-id/usb-1");
    ASSERT_EQ(MakePrivateFolder(dir.Dir() + "sila"), 0);
    EXPECT_EQ(path, dir.Dir() + "sila/_dev_serial_by-id_usb-1.server");

    CServerIdentity first;
    // The name passed here is used only when no valid file exists; the second load below keeps
    // "Bench 3" and ignores "other".
    ASSERT_EQ(LoadServerIdentity(path, "Lumo-10 on ttyUSB0", &first), 0);
    // The UUID must be lowercase version 4: the third group starts with 4, and the fourth starts
    // with 8, 9, a or b.
    EXPECT_TRUE(std::regex_match(first.uuid, std::regex("[0-9a-f]{8}-[0-9a-f]{4}-4[0-9a-f]{3}-"
                                                        "[89ab][0-9a-f]{3}-[0-9a-f]{12}")));
    first.name = "Bench 3";
    ASSERT_EQ(SaveServerIdentity(path, first), 0);
    CServerIdentity again;
    ASSERT_EQ(LoadServerIdentity(path, "other", &again), 0);
    EXPECT_EQ(again.uuid, first.uuid);
    EXPECT_EQ(again.name, "Bench 3");

    // A UUID that fails the check makes the next load recreate the identity with a new UUID and
    // the name passed to it.
    std::ofstream(path) << "uuid=not-a-uuid\nname=x\n";
    CServerIdentity remade;
    ASSERT_EQ(LoadServerIdentity(path, "fresh", &remade), 0);
    EXPECT_NE(remade.uuid, first.uuid);
    EXPECT_EQ(remade.name, "fresh");
}

TEST(TlsCertificate, CarriesTheUuidAndIsKeptWhileItFitsTheServer) {
    CTempDir dir;
    const std::string cert = dir.Dir() + "s.crt";
    const std::string key = dir.Dir() + "s.key";
    const std::string uuid = NewUuid();
    CTlsPair made;
    // The result is 1 when a new pair was made and 0 when the stored pair was kept.
    ASSERT_EQ(LoadOrMakeCertificate(cert, key, uuid, {"localhost", "127.0.0.1"}, &made), 1);
    EXPECT_EQ(ServerUuidOf(made.certificatePem), uuid);
    struct stat info {};
    ASSERT_EQ(stat(key.c_str(), &info), 0);
    // The key file may be read and written only by its owner.
    EXPECT_EQ(info.st_mode & 0777, 0600u);

    CTlsPair read;
    // A shorter host list alone does not remake the pair.
    EXPECT_EQ(LoadOrMakeCertificate(cert, key, uuid, {"localhost"}, &read), 0);
    EXPECT_EQ(read.certificatePem, made.certificatePem);
    EXPECT_EQ(ReadCertificate(cert, key, &read), 0);

    // Another server's UUID, or a key that does not belong: made afresh.
    CTlsPair other;
    EXPECT_EQ(LoadOrMakeCertificate(cert, key, NewUuid(), {"localhost"}, &other), 1);
    EXPECT_NE(ServerUuidOf(other.certificatePem), uuid);
    // Writing the first key over the second pair's key breaks the match, which gives -2; a missing
    // key file gives -1.
    std::ofstream(key) << made.keyPem;
    EXPECT_EQ(ReadCertificate(cert, key, &read), -2);
    EXPECT_EQ(ReadCertificate(cert, dir.Dir() + "none.key", &read), -1);
    EXPECT_EQ(ServerUuidOf("not a certificate"), "");
}

TEST(FeatureIds, NamesAndDefinitions) {
    // The identifier is the third of four slash-separated parts, and the fourth part must start
    // with v. An empty part, a missing v or a fifth part gives an empty string.
    EXPECT_EQ(FeatureIdentifierOf(kStirringFeature), "Stirring");
    for (const char* bad : {"", "a/b/C", "a/b/C/1", "a//C/v1", "a/b/C/v1/x"})
        EXPECT_EQ(FeatureIdentifierOf(bad), "") << bad;
    // ParameterId joins the feature id, Command and the command name, then Parameter and the
    // parameter name.
    EXPECT_EQ(ParameterId(kStirringFeature, "StartStirring", "Speed"),
              "com.quorvel/mixing/Stirring/v1/Command/StartStirring/Parameter/Speed");
    for (const std::string_view feature :
         {kSiLAServiceFeature, kLockControllerFeature, kStirringFeature, kHotPlateFeature,
          kStepProgramFeature, kRecordingFeature, kInstrumentStatusFeature, kRunAlarmsFeature}) {
        const std::string identifier = FeatureIdentifierOf(feature);
        EXPECT_NE(FeatureDefinitionXml(feature).find("<Identifier>" + identifier + "</Identifier>"),
                  std::string_view::npos)
            << feature;
    }
    // A different version or originator has no definition.
    EXPECT_TRUE(FeatureDefinitionXml("com.quorvel/mixing/Stirring/v2").empty());
    EXPECT_TRUE(FeatureDefinitionXml("org.other/mixing/Stirring/v1").empty());
}

}  // namespace
}  // namespace quorvel::remote
