#include "battle/stage_enemy.h"

#include <cstdio>
#include <span>
#include <string>
#include <vector>

#include "data/boss_looks.h"
#include "data/enemy_names.h"
#include "data/motion_names.h"

namespace qv {

namespace {

// "1 in n": a uniform draw from 0..n-1 that equals 1.
bool OneIn(Random& rng, int32_t n) { return rng.Range(0, n) == 1; }

std::string Pick(Random& rng, std::span<const std::string_view> list) {
  return std::string(list[rng.Range(0, static_cast<int32_t>(list.size()))]);
}

std::vector<std::string> All(std::span<const std::string_view> list) { return {list.begin(), list.end()}; }

// A random hair colour as six upper-case hex digits. Zero-padded so that small values still
// read as one colour of six digits (unpadded, a value below 0x100000 would parse as another
// colour or as none at all).
std::string RandomHexColor(Random& rng) {
  char buf[8];
  std::snprintf(buf, sizeof buf, "%06X", static_cast<unsigned>(rng.Range(0, 16770000)));
  return buf;
}

// First stage of the late pool: gem bosses, boss motions and extra avatars for ordinary enemies.
constexpr int64_t kHighStage = 1001;

void MakeRandomBoss(StageData& sd, Random& rng) {
  sd._path = Pick(rng, _bossPathArray);
  sd._win_motions = {Pick(rng, _bossWinMotions)};
  if (OneIn(rng, 16)) {
    sd._motions = All(_bossMotions);
  } else if (OneIn(rng, 16)) {
    sd._motions = All(_attackMotions);
  } else if (!OneIn(rng, 12)) {
    sd._motions = {Pick(rng, _bossMotions)};
  }
  if (OneIn(rng, 2)) sd._head_path = Pick(rng, _headItems);
  if (OneIn(rng, 2)) sd._body_path = Pick(rng, _bodyItems);
  sd._hand_l_wepons = {Pick(rng, _weponBossArray)};
  sd._hand_r_wepons = {Pick(rng, _weponBossArray)};
  sd.Init();
  sd._hairCol = OneIn(rng, 2) ? Pick(rng, kBossHairColors) : RandomHexColor(rng);
}

void MakeGemBoss(StageData& sd, Random& rng) {
  sd._path = Pick(rng, _gemAvatarArray);
  if (OneIn(rng, 2)) {
    if (OneIn(rng, 3)) sd._head_path = Pick(rng, _headItems);
    if (OneIn(rng, 3)) sd._body_path = Pick(rng, _bodyItems);
    if (OneIn(rng, 3)) sd._hand_l_wepons = {Pick(rng, _weponBossArray)};
    if (OneIn(rng, 3)) sd._hand_r_wepons = {Pick(rng, _weponBossArray)};
  }
  sd.Init();
  if (OneIn(rng, 10)) sd._hairCol = getRadGemColor(rng);
}

void MakeZako(StageData& sd, int64_t stageNo, int64_t realBossStage, int64_t boostItem1, Random& rng) {
  const bool high = stageNo >= kHighStage;
  std::span<const std::string_view> avatars = ZakoPathsForBossCounter(realBossStage);
  if (avatars.empty()) {
    avatars = _zakoPathArray;
    if (high && OneIn(rng, 3)) avatars = _zakoPath10000Array;
  }
  sd._path = Pick(rng, avatars);

  sd._motions = {high && OneIn(rng, 30) ? Pick(rng, _bossMotions) : Pick(rng, _zakoMotions)};
  if (!rules::IsAttackMotion(sd._motions[0]) || OneIn(rng, 5)) {
    if (rng.Range(0, 2) == 1) {
      sd._hand_l_wepons = {Pick(rng, _weponZakoArray)};
    } else {
      sd._hand_r_wepons = {Pick(rng, _weponZakoArray)};
    }
    if (OneIn(rng, 3)) sd._motions = {std::string(rules::GetRandomSwordMotion(rng))};
  }
  if (realBossStage >= 7 && OneIn(rng, 20)) sd._head_path = Pick(rng, _headItems);
  sd.Init();
  if (OneIn(rng, 4)) sd._hairCol = RandomHexColor(rng);
  if ((stageNo == 25 || (stageNo >= 31 && OneIn(rng, 32))) && boostItem1 <= 999) {
    sd._isTakara = true;
  }
}

}  // namespace

BossTable::BossTable() {
  for (size_t i = 0; i < m_rows.size(); ++i) {
    const BossLook& b = kBossLooks[i];
    // Used exactly as constructed: Init is not applied to table rows.
    m_rows[i] = std::make_shared<StageData>(b.path, b.motion_path, b.head_path, b.hand_r_wepons, b.hand_l_wepons,
                                            b.body_path, b.hairCol, b.fanneruCount, b.fanneruPath, b.siruetoCol);
  }
}

std::shared_ptr<StageData> BossTable::Row(int64_t n) const {
  if (n < 1 || n > kRowCount) return nullptr;
  return m_rows[static_cast<size_t>(n - 1)];
}

std::string_view getRadGemColor(Random& rng) {
  return kGemColors[rng.Range(0, static_cast<int32_t>(kGemColors.size()))];
}

std::shared_ptr<StageData> rules::GetNowStageEnemy(int64_t stageNo, bool isBoss, bool isMugen, int64_t realBossStage,
                                                   int64_t boostItem1, const BossTable& bossTable, Random& rng,
                                                   bool* isShowedBoss) {
  if (isBoss && !isMugen) {
    // A counter below 1 has no row (a store that never had the first-boot value): such a boss
    // is drawn at random like the bosses after the table.
    if (std::shared_ptr<StageData> row = bossTable.Row(realBossStage)) {
      if (isShowedBoss) *isShowedBoss = true;
      return row;
    }
  }
  auto sd = std::make_shared<StageData>();
  if (isBoss) {
    if (stageNo < kHighStage || !OneIn(rng, 24)) {
      MakeRandomBoss(*sd, rng);
    } else {
      MakeGemBoss(*sd, rng);
    }
    if (OneIn(rng, 2)) sd->_fanneruCount = rng.Range(0, 5);
  } else {
    MakeZako(*sd, stageNo, realBossStage, boostItem1, rng);
  }
  return sd;
}

}  // namespace qv
