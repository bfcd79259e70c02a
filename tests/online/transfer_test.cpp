// Moving a save to another device against the real server: issued on one install, restored on a
// fresh one after the confirmation, every key comes back exactly; each refusal (a short password,
// a wrong one, the sixth wrong one, a used, expired or unknown code, a damaged upload) says why
// and leaves the device's save as it was.
#include <gtest/gtest.h>
#include <httplib.h>
#include <sodium.h>
#include <unistd.h>

#include "battle/com.h"
#include "core/save_file.h"
#include "online/protocol.h"
#include "online/transfer_code.h"
#include "platform/prefs/prefs_store.h"
#include "server/harness/server_process.h"
#include "server/server.h"
#include "server/store.h"
#include "support/game_run.h"

namespace qv::test {
namespace {

namespace proto = qv::protocol;

// One throwaway PostgreSQL cluster for the test process, started at its first use.
server::harness::PostgresCluster& Cluster() {
  static server::harness::PostgresCluster cluster;
  return cluster;
}

// The server on SQLite, or on a fresh database of the throwaway PostgreSQL cluster.
class Transfer : public ::testing::TestWithParam<std::string> {
 protected:
  void SetUp() override {
    std::vector<std::string> args = {"--data", serverDir.path(), "--rate-limit", "0", "--quiet"};
    if (GetParam() == "postgresql") {
      if (!Cluster().Ok()) GTEST_SKIP() << Cluster().Reason();
      static int n = 0;
      dbUrl = Cluster().CreateDatabase("transfer_" + std::to_string(::getpid()) + "_" + std::to_string(++n));
      args.insert(args.end(), {"--db", dbUrl});
    }
    srv = std::make_unique<server::harness::ServerProcess>(args);
    ASSERT_TRUE(srv->Ok()) << srv->Error();
  }
  void TearDown() override { srv.reset(); }

  // A fresh install of its own, started and at the battle.
  std::unique_ptr<GameRun> Device(TempDir& dir, const std::string& lang = "en") {
    auto g = std::make_unique<GameRun>(dir.Path(), lang, 5, 1767225600);
    g->SetSetting("server", srv->BaseUrl());
    g->Run("wait 3");
    return g;
  }
  static SaveImage Save() { return ReadSaveImage(*Com::_this->engine().prefs); }
  // Issues a code on a new device holding a few values; returns the code.
  std::string IssueOnAnotherDevice(const std::string& password, SaveImage* issued = nullptr) {
    TempDir dir;
    auto a = Device(dir);
    a->Run("set coin int 123456789\nset stageNo int 4321\nset volSE float 0.25\nset userName string ゆうき");
    if (issued) *issued = Save();
    const std::string code = a->Run("transfer issue " + password);
    EXPECT_EQ(code.size(), 12u) << code;
    return code.substr(0, code.size() - 1);
  }

  server::harness::TempDir serverDir{"qv-transfer-server"};
  std::string dbUrl;  // PostgreSQL's, else empty
  std::unique_ptr<server::harness::ServerProcess> srv;
};

TEST_P(Transfer, ARestoredSaveIsTheIssuedOneKeyForKeyAfterTheConfirmation) {
  SaveImage issued;
  const std::string code = IssueOnAnotherDevice("correct horse", &issued);
  ASSERT_NE(ParseTransferCode(code), std::nullopt) << code;
  EXPECT_EQ(code[5], '-') << "grouped for reading";

  TempDir dir;
  auto b = Device(dir);
  const SaveImage before = Save();
  const std::string shown = b->Run("transfer restore " + code + " correct horse");
  EXPECT_NE(shown.find("Stage 4,321"), std::string::npos) << shown;
  EXPECT_NE(shown.find("123,456,789 coins"), std::string::npos) << shown;
  EXPECT_NE(shown.find("ゆうき"), std::string::npos) << shown;
  EXPECT_EQ(Save().values, before.values) << "nothing changes before the confirmation";
  b->Run("transfer confirm");
  EXPECT_EQ(Save().values, issued.values) << "every key of the store, exactly";
  // The device starts again on the restored save, which opens clean.
  b->Run("wait 2");
  EXPECT_EQ(b->Run("key stageNo"), "stageNo=4321\n");
  EXPECT_TRUE(Com::_this->engine().prefs->Damage().empty());
  b.reset();
  bool keptAside = false;
  for (auto& e : std::filesystem::directory_iterator(dir.Path()))
    keptAside = keptAside || e.path().filename().string().rfind("prefs.replaced-", 0) == 0;
  EXPECT_TRUE(keptAside) << "the save it replaced is kept";
}

TEST_P(Transfer, RefusalsSayWhyAndChangeNothing) {
  const std::string code = IssueOnAnotherDevice("correct horse");
  const std::string locked = IssueOnAnotherDevice("battery staple");
  // A third code, whose upload the test damages: sealed with other keys under the right id.
  const std::string damaged = "ABCDE-23456";
  {
    auto keys = DeriveTransferKeys("ABCDE23456", "staple battery");
    auto other = DeriveTransferKeys("ZZZZZ23456", "staple battery");
    ASSERT_TRUE(keys && other);
    httplib::Client c("127.0.0.1", srv->port());
    auto r = c.Post(std::string(proto::kTransferIssuePath),
                    proto::EncodeForm({{"id", keys->id}, {"auth", keys->auth}, {"data", SealTransfer("x", *other)}}),
                    "application/x-www-form-urlencoded");
    ASSERT_TRUE(r && r->status == 200);
  }
  // And one that expired: written straight into the server's database a week and a second ago.
  const std::string expired = "EXPRD-23456";
  {
    auto keys = DeriveTransferKeys("EXPRD23456", "staple battery");
    ASSERT_TRUE(keys);
    char verifier[crypto_pwhash_STRBYTES];
    ASSERT_EQ(crypto_pwhash_str(verifier, keys->auth.data(), keys->auth.size(), crypto_pwhash_OPSLIMIT_INTERACTIVE,
                                crypto_pwhash_MEMLIMIT_INTERACTIVE),
              0);
    auto db = server::OpenStore(server::ParseStoreAddress(dbUrl, serverDir.path()));
    const int64_t now = server::NowSeconds();
    db->Begin();
    db->Run(server::Stmt::kInsertTransfer, {keys->id, std::string(verifier), SealTransfer("x", *keys),
                                            now - proto::kTransferLifeSeconds - 1, now - 1});
    db->Commit();
  }

  TempDir dir;
  auto b = Device(dir);
  const SaveImage before = Save();
  struct Case {
    std::string line;
    const char* said;
  } cases[] = {
      {"transfer issue short", "at least 8 characters"},
      {"transfer restore " + code + " wrong password", "The password is wrong"},
      {"transfer restore NOTACODE correct horse", "not a transfer code"},
      {"transfer restore 22222-22222 correct horse", "no save under this code"},
      {"transfer restore " + damaged + " staple battery", "damaged"},
      {"transfer restore " + expired + " staple battery", "expired"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.line);
    const std::string shown = b->Run(c.line);
    EXPECT_NE(shown.find(c.said), std::string::npos) << shown;
    EXPECT_EQ(b->Run("find " + std::string(c.said)), "1\n") << "shown to the player";
    b->Run("wait 0.8\nclick Dialog/BtnOK");
  }
  // Five wrong passwords, then even the right one is refused.
  for (int i = 0; i < proto::kTransferMaxWrongPasswords; ++i)
    EXPECT_NE(b->Run("transfer restore " + locked + " not it at all").find("wrong"), std::string::npos);
  EXPECT_NE(b->Run("transfer restore " + locked + " battery staple").find("locked"), std::string::npos);
  // The good code once, then a second time: used.
  EXPECT_NE(b->Run("transfer restore " + code + " correct horse").find("Stage 4,321"), std::string::npos);
  b->Run("click Dialog2/BtnCancel");
  EXPECT_NE(b->Run("transfer restore " + code + " correct horse").find("already been used"), std::string::npos);
  EXPECT_EQ(Save().values.size(), before.values.size());
  for (const SaveValue& v : before.values)
    if (v.name != "tapCount" && v.name != "totalPlayTime") {
      SCOPED_TRACE(v.name);
      bool same = false;
      for (const SaveValue& w : Save().values) same = same || w == v;
      EXPECT_TRUE(same) << "the device's save is as it was";
    }
}

INSTANTIATE_TEST_SUITE_P(Sqlite, Transfer, ::testing::Values("sqlite"));
INSTANTIATE_TEST_SUITE_P(Postgres, Transfer, ::testing::Values("postgresql"));

}  // namespace
}  // namespace qv::test
