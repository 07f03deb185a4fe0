#include "engine/Almanac.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/Civil.h"
#include "engine/LunarNames.h"

namespace DateCn {

namespace {

static_assert(civil::DaysFromCivil(1984, 1, 31) == CycleEpochDay);

// Every name here is CJK, three bytes a character in UTF-8.
constexpr std::string_view kStems = "甲乙丙丁戊己庚辛壬癸";
constexpr std::size_t kCharBytes = 3;

constexpr std::string_view Char(std::string_view text, int i) {
    return text.substr(static_cast<std::size_t>(i) * kCharBytes, kCharBytes);
}

// A branch and its animal are the two characters of the year's name: "子鼠".
constexpr std::string_view Branch(int branch) {
    return Char(names::kYearAnimals[branch], 0);
}
constexpr std::string_view Animal(int branch) {
    return Char(names::kYearAnimals[branch], 1);
}

// "甲子乙丑…癸亥", so that each name is a slice of constant storage.
constexpr auto kCycleText = [] {
    std::array<char, CycleLength * 2 * kCharBytes> text{};
    for (int i = 0; i < CycleLength; ++i) {
        const std::string_view stem = Char(kStems, i % 10);
        const std::string_view branch = Branch(i % 12);
        for (std::size_t b = 0; b < kCharBytes; ++b) {
            text[static_cast<std::size_t>(i) * 2 * kCharBytes + b] = stem[b];
            text[static_cast<std::size_t>(i) * 2 * kCharBytes + kCharBytes + b] = branch[b];
        }
    }
    return text;
}();

// One for each pair of places in the cycle, 甲子乙丑 first.
constexpr std::string_view kNaYin[30] = {
    "海中金", "炉中火", "大林木", "路旁土", "剑锋金", "山头火", "涧下水", "城头土",
    "白蜡金", "杨柳木", "泉中水", "屋上土", "霹雳火", "松柏木", "长流水", "沙中金",
    "山下火", "平地木", "壁上土", "金箔金", "覆灯火", "天河水", "大驿土", "钗钏金",
    "桑柘木", "大溪水", "沙中土", "天上火", "石榴木", "大海水",
};

constexpr std::string_view kOfficers = "建除满平定执破危成收开闭";

constexpr std::string_view kSpirits[12] = {
    "青龙", "明堂", "天刑", "朱雀", "金匮", "天德", "白虎", "玉堂", "天牢", "玄武", "司命", "勾陈",
};
constexpr bool kYellowPath[12] = {true,  true,  false, false, true,  true,
                                  false, true,  false, false, true,  false};

// By branch % 4: 申子辰, 巳酉丑, 寅午戌, 亥卯未.
constexpr std::string_view kSha = "南东北西";

// Mansion, the planet of its weekday (木 Thursday, 金, 土, 日, 月, 火, 水
// Wednesday) and its animal. 壁水貐 and 胃土雉 are the 演禽 names; some
// almanacs print 壁水獝 and 胃土彘.
constexpr std::string_view kMansions[28] = {
    "角木蛟", "亢金龙", "氐土貉", "房日兔", "心月狐", "尾火虎", "箕水豹",
    "斗木獬", "牛金牛", "女土蝠", "虚日鼠", "危月燕", "室火猪", "壁水貐",
    "奎木狼", "娄金狗", "胃土雉", "昴日鸡", "毕月乌", "觜火猴", "参水猿",
    "井木犴", "鬼金羊", "柳土獐", "星日马", "张月鹿", "翼火蛇", "轸水蚓",
};
// 1984-01-31, a Tuesday, is 翼.
constexpr int kEpochMansion = 26;

constexpr std::string_view kPengZuStems[10] = {
    "甲不开仓财物耗散", "乙不栽植千株不长", "丙不修灶必见灾殃", "丁不剃头头必生疮",
    "戊不受田田主不祥", "己不破券二比并亡", "庚不经络织机虚张", "辛不合酱主人不尝",
    "壬不泱水更难提防", "癸不词讼理弱敌强",
};
constexpr std::string_view kPengZuBranches[12] = {
    "子不问卜自惹祸殃", "丑不冠带主不还乡", "寅不祭祀神鬼不尝", "卯不穿井水泉不香",
    "辰不哭泣必主重丧", "巳不远行财物伏藏", "午不苫盖屋主更张", "未不服药毒气入肠",
    "申不安床鬼祟入房", "酉不会客醉坐颠狂", "戌不吃犬作怪上床", "亥不嫁娶不利新郎",
};

// 《钦定协纪辨方书》卷十 "宜忌": each officer's own entry, then those of the
// spirits its heading names as always falling on the same day, in the book's
// order, each affair once. 宜:
constexpr std::string_view kSuitsJian[] = {  // 建日, 兵福
    "施恩封拜", "诏命公卿", "招贤", "举正直", "行幸", "遣使", "上官赴任", "临政亲民",
    "安抚边境", "选将训兵", "出师",
};
constexpr std::string_view kSuitsChu[] = {  // 除日, 吉期, 兵宝
    "解除", "沐浴",   "整容剃头", "整手足甲", "求医疗病", "扫舍宇",   "施恩封拜", "举正直",
    "行幸", "遣使",   "上官赴任", "临政亲民", "安抚边境", "选将训兵", "出师",
};
constexpr std::string_view kSuitsMan[] = {  // 满日, 天巫, 福德
    "进人口", "裁制", "修仓库",     "经络", "开市", "立券",   "交易", "纳财", "开仓库出货财",
    "补垣塞穴", "祭祀", "祈福", "上册进表章", "庆赐", "赏贺", "宴会", "修宫室", "缮城郭",
};
constexpr std::string_view kSuitsPing[] = {"修饰垣墙", "平治道涂"};
constexpr std::string_view kSuitsDing[] = {"冠带", "运谋算画计策"};  // 定日, 时阴
constexpr std::string_view kSuitsZhi[] = {"捕捉"};
constexpr std::string_view kSuitsPo[] = {"求医疗病", "破屋坏垣"};
constexpr std::string_view kSuitsWei[] = {"安抚边境", "选将训兵", "安床"};
constexpr std::string_view kSuitsCheng[] = {  // 成日, 天喜, 天医
    "入学",     "安抚边境", "般移",   "筑堤防", "开市",   "施恩封拜", "举正直",
    "庆赐",     "赏贺",     "宴会",   "行幸",   "遣使",   "上官赴任", "临政亲民",
    "结婚姻",   "纳采问名", "嫁娶",   "求医疗病",
};
constexpr std::string_view kSuitsShou[] = {"进人口", "纳财", "捕捉", "纳畜"};
constexpr std::string_view kSuitsKai[] = {  // 开日, 时阳, 生气
    "祭祀",     "祈福",     "求嗣",     "上册进表章", "颁诏",   "覃恩",     "肆赦",
    "施恩封拜", "诏命公卿", "招贤",     "举正直",     "施恩惠", "恤孤惸",   "宣政事",
    "行惠爱",   "雪冤枉",   "缓刑狱",   "庆赐",       "赏贺",   "宴会",     "入学",
    "行幸",     "遣使",     "上官赴任", "临政亲民",   "般移",   "解除",     "求医疗病",
    "裁制",     "修宫室",   "缮城郭",   "兴造动土",   "竖柱上梁", "开市",   "修置产室",
    "开渠穿井", "安碓硙",   "栽种",     "牧养",
};
constexpr std::string_view kSuitsBi[] = {"筑堤防", "补垣塞穴"};

// 忌:
constexpr std::string_view kAvoidsJian[] = {  // 月建, 小时, 土府
    "祈福",     "求嗣",     "上册进表章", "结婚姻",   "纳采问名", "解除",     "整容剃头",
    "整手足甲", "求医疗病", "营建宫室",   "修宫室",   "缮城郭",   "兴造动土", "竖柱上梁",
    "修仓库",   "开仓库出货财", "修置产室", "破屋坏垣", "伐木",   "栽种",     "破土",
    "安葬",     "启攒",     "筑堤防",     "开渠穿井", "安碓硙",   "补垣",     "修饰垣墙",
    "平治道涂",
};
constexpr std::string_view kAvoidsMan[] = {
    "施恩封拜", "诏命公卿", "招贤",     "举正直",   "上官赴任",
    "临政亲民", "结婚姻",   "纳采问名", "求医疗病",
};
constexpr std::string_view kAvoidsPing[] = {  // 平日, 死神
    "祈福",     "求嗣",     "上册进表章", "颁诏",     "施恩封拜", "诏命公卿", "招贤",
    "举正直",   "宣布政事", "庆赐",       "赏贺",     "宴会",     "冠带",     "行幸",
    "遣使",     "安抚边境", "选将训兵",   "出师",     "上官赴任", "临政亲民", "结婚姻",
    "纳采问名", "嫁娶",     "进人口",     "般移",     "安床",     "解除",     "求医疗病",
    "裁制",     "营建宫室", "修宫室",     "缮城郭",   "筑堤防",   "兴造动土", "竖柱上梁",
    "修仓库",   "鼓铸",     "经络",       "酝酿",     "开市",     "立券",     "交易",
    "纳财",     "开仓库出货财", "修置产室", "开渠穿井", "栽种",   "牧养",     "纳畜",
    "破土",     "安葬",     "启攒",
};
constexpr std::string_view kAvoidsPo[] = {  // 月破, 大耗
    "祈福",     "求嗣",     "上册进表章", "颁诏",     "施恩封拜", "诏命公卿", "招贤",
    "举正直",   "宣布政事", "庆赐",       "赏贺",     "宴会",     "冠带",     "行幸",
    "遣使",     "安抚边境", "选将训兵",   "出师",     "上官赴任", "临政亲民", "结婚姻",
    "纳采问名", "嫁娶",     "进人口",     "般移",     "安床",     "整容剃头", "整手足甲",
    "裁制",     "营建宫室", "修宫室",     "缮城郭",   "筑堤防",   "兴造动土", "竖柱上梁",
    "修仓库",   "鼓铸",     "经络",       "酝酿",     "开市",     "立券",     "交易",
    "纳财",     "开仓库出货财", "修置产室", "开渠穿井", "安碓硙", "补垣塞穴", "修饰垣墙",
    "伐木",     "栽种",     "牧养",       "纳畜",     "破土",     "安葬",     "启攒",
};
constexpr std::string_view kAvoidsShou[] = {
    "祈福",     "求嗣",     "上册进表章", "颁诏",     "施恩封拜", "诏命公卿", "招贤",
    "举正直",   "宣布政事", "庆赐",       "赏贺",     "宴会",     "冠带",     "行幸",
    "遣使",     "安抚边境", "选将训兵",   "出师",     "上官赴任", "临政亲民", "结婚姻",
    "纳采问名", "嫁娶",     "般移",       "安床",     "解除",     "求医疗病", "裁制",
    "营建宫室", "修宫室",   "缮城郭",     "筑堤防",   "兴造动土", "竖柱上梁", "鼓铸",
    "经络",     "酝酿",     "开市",       "立券",     "交易",     "开仓库出货财", "修置产室",
    "开渠穿井", "破土",     "安葬",       "启攒",
};
constexpr std::string_view kAvoidsKai[] = {"伐木", "畋猎", "取鱼", "破土", "安葬", "启攒"};
constexpr std::string_view kAvoidsBi[] = {  // 闭日, 血支
    "上册进表章", "颁诏",     "施恩封拜", "诏命公卿", "招贤",     "举正直",   "宣布政事",
    "庆赐",       "赏贺",     "宴会",     "行幸",     "遣使",     "出师",     "上官赴任",
    "临政亲民",   "结婚姻",   "纳采问名", "嫁娶",     "进人口",   "般移",     "安床",
    "求医疗病",   "营建宫室", "修宫室",   "兴造动土", "竖柱上梁", "开市",     "开仓库出货财",
    "修置产室",   "开渠穿井", "针刺",
};

constexpr std::span<const std::string_view> kSuits[OfficerCount] = {
    kSuitsJian, kSuitsChu, kSuitsMan,   kSuitsPing, kSuitsDing, kSuitsZhi,
    kSuitsPo,   kSuitsWei, kSuitsCheng, kSuitsShou, kSuitsKai,  kSuitsBi,
};
// 除, 定, 执, 危 and 成 days have nothing of their own to avoid.
constexpr std::span<const std::string_view> kAvoids[OfficerCount] = {
    kAvoidsJian, {}, kAvoidsMan, kAvoidsPing, {}, {}, kAvoidsPo, {}, {}, kAvoidsShou, kAvoidsKai,
    kAvoidsBi,
};

// Remainder in [0, n).
constexpr int Mod(long long a, int n) {
    const int r = static_cast<int>(a % n);
    return r < 0 ? r + n : r;
}

constexpr bool InRange(int value, int count) {
    return value >= 0 && value < count;
}

// The place whose stem is `stem` and branch `branch`; the two must have the
// same parity, as every pair in the cycle has.
constexpr int CycleOfStemBranch(int stem, int branch) {
    return Mod(6 * stem - 5 * branch, CycleLength);
}
static_assert(CycleOfStemBranch(2, 0) == 12 && CycleOfStemBranch(9, 11) == 59);

constexpr long long kMsPerHour = 3'600'000;
constexpr long long kMsPerDay = 24 * kMsPerHour;

// A moment as its day and the milliseconds since that day's midnight,
// [0, kMsPerDay]: rounded, so that 23:00 stored as a binary fraction is 23:00.
struct Moment {
    DayNumber day;
    long long ms;
};
Moment SplitMoment(TDateTime moment) {
    // Within the days DateCn reads, so the casts stay in range.
    if (moment <= MinDateTime - 1) moment = MinDateTime;
    if (moment > MaxDateTime + 0.999) moment = MaxDateTime + 0.999;
    const auto day = static_cast<DayNumber>(moment);  // toward zero, as DateCn reads days
    return {day, std::llround(std::fabs(moment - day) * kMsPerDay)};
}

// The branch of the month a day of the calendar's years falls in, by 节:
// the first term of each Gregorian month (term 2m - 1) begins the month of
// branch m % 12 (小寒 丑, 立春 寅 … 大雪 子); before it, the day is still in
// the month before.
int MonthBranchOf(int year, int month, DayNumber day) {
    return Mod(day >= SolarTermDay(year, 2 * month - 1) ? month : month - 1, 12);
}

}  // namespace

std::string_view StemName(int stem) {
    return InRange(stem, 10) ? Char(kStems, stem) : std::string_view{};
}

std::string_view BranchName(int branch) {
    return InRange(branch, 12) ? Branch(branch) : std::string_view{};
}

std::string_view CycleName(int index) {
    if (!InRange(index, CycleLength)) return {};
    return {kCycleText.data() + static_cast<std::size_t>(index) * 2 * kCharBytes, 2 * kCharBytes};
}

std::string_view BranchAnimal(int branch) {
    return InRange(branch, 12) ? Animal(branch) : std::string_view{};
}

int DayCycleOf(DayNumber day) {
    return Mod(static_cast<long long>(day) - CycleEpochDay, CycleLength);
}

int YearCycleOf(int year) {
    return Mod(static_cast<long long>(year) - CycleEpochYear, CycleLength);
}

int MonthCycleOf(int yearCycle, int monthBranch) {
    if (!InRange(yearCycle, CycleLength) || !InRange(monthBranch, 12)) return -1;
    const int monthOfYear = Mod(monthBranch - 2, 12);     // 0 寅 … 11 丑
    const int tigerStem = (yearCycle % 10 % 5) * 2 + 2;   // 丙 for 甲/己 years … 甲 for 戊/癸
    const int stem = (tigerStem + monthOfYear) % 10;
    return CycleOfStemBranch(stem, monthBranch);
}

int HourCycleOf(int dayCycle, int branch) {
    if (!InRange(dayCycle, CycleLength) || !InRange(branch, 12)) return -1;
    const int stem = ((dayCycle % 10 % 5) * 2 + branch) % 10;  // 甲 子 hour on 甲/己 days
    return CycleOfStemBranch(stem, branch);
}

Shichen ShichenOf(TDateTime moment) {
    if (std::isnan(moment)) return {};
    const Moment m = SplitMoment(moment);
    const int hour = static_cast<int>(m.ms / kMsPerHour);  // [0, 24]
    if (hour >= 23) return {m.day + 1, 0};  // 23:00 begins the next day's 子 hour
    return {m.day, (hour + 1) / 2};
}

long long MillisecondsToNextShichen(TDateTime moment) {
    if (!std::isfinite(moment)) return 0;
    const long long sinceStart = (SplitMoment(moment).ms + kMsPerHour) % (2 * kMsPerHour);
    return 2 * kMsPerHour - sinceStart;
}

int ShichenRecheckMs(TDateTime now) {
    constexpr long long kPastTheStartMs = 50;
    constexpr long long kAtMostMs = 60'000;
    const long long next = MillisecondsToNextShichen(now);
    return static_cast<int>(next > 0 ? std::min(next + kPastTheStartMs, kAtMostMs) : kAtMostMs);
}

int ShichenStartHour(int branch) {
    return InRange(branch, 12) ? Mod(2 * branch - 1, 24) : -1;
}

int ShichenEndHour(int branch) {
    return InRange(branch, 12) ? Mod(2 * branch + 1, 24) : -1;
}

std::string_view NaYinName(int cycle) {
    return InRange(cycle, CycleLength) ? kNaYin[cycle / 2] : std::string_view{};
}

std::string_view OfficerName(int officer) {
    return InRange(officer, OfficerCount) ? Char(kOfficers, officer) : std::string_view{};
}

int OfficerOf(int monthBranch, int dayBranch) {
    if (!InRange(monthBranch, 12) || !InRange(dayBranch, 12)) return -1;
    return Mod(dayBranch - monthBranch, 12);
}

std::string_view SpiritName(int spirit) {
    return InRange(spirit, 12) ? kSpirits[spirit] : std::string_view{};
}

int SpiritOf(int rulingBranch, int branch) {
    if (!InRange(rulingBranch, 12) || !InRange(branch, 12)) return -1;
    // 青龙 on 子 for 寅 and 申, then two branches on for each ruling branch
    // after them: 寅 for 卯/酉, 辰 for 辰/戌, 午 for 巳/亥, 申 for 午/子, 戌 for 未/丑.
    const int azureDragon = Mod(2 * (rulingBranch - 2), 12);
    return Mod(branch - azureDragon, 12);
}

bool IsYellowPath(int spirit) {
    return InRange(spirit, 12) && kYellowPath[spirit];
}

int ClashBranch(int branch) {
    return InRange(branch, 12) ? (branch + 6) % 12 : -1;
}

std::string_view ShaDirection(int dayBranch) {
    return InRange(dayBranch, 12) ? Char(kSha, dayBranch % 4) : std::string_view{};
}

int MansionOf(DayNumber day) {
    return Mod(static_cast<long long>(day) - CycleEpochDay + kEpochMansion, 28);
}

std::string_view MansionName(int mansion) {
    return InRange(mansion, 28) ? kMansions[mansion].substr(0, kCharBytes) : std::string_view{};
}

std::string_view MansionFullName(int mansion) {
    return InRange(mansion, 28) ? kMansions[mansion] : std::string_view{};
}

std::string_view PengZuOfStem(int stem) {
    return InRange(stem, 10) ? kPengZuStems[stem] : std::string_view{};
}

std::string_view PengZuOfBranch(int branch) {
    return InRange(branch, 12) ? kPengZuBranches[branch] : std::string_view{};
}

std::span<const std::string_view> OfficerSuits(int officer) {
    return InRange(officer, OfficerCount) ? kSuits[officer] : std::span<const std::string_view>{};
}

std::span<const std::string_view> OfficerAvoids(int officer) {
    return InRange(officer, OfficerCount) ? kAvoids[officer] : std::span<const std::string_view>{};
}

Almanac AlmanacOf(TDateTime date) {
    Almanac result;
    const ChineseDay lunar = ChineseDayOf(date);
    if (lunar.code == 0) return result;  // outside the calendar's years
    const auto day = static_cast<DayNumber>(date);
    int year = 0, month = 0, dayOfMonth = 0;
    CivilOf(day, year, month, dayOfMonth);

    const int monthBranch = MonthBranchOf(year, month, day);
    // 立春 begins the 寅 month and the year: until then January and early
    // February lie in the 子 and 丑 months that close the year before.
    const int pillarYear = month <= 2 && monthBranch < 2 ? year - 1 : year;
    const int yearCycle = YearCycleOf(pillarYear);
    const int dayCycle = DayCycleOf(day);
    result.known = true;
    result.yearCycle = static_cast<std::int8_t>(yearCycle);
    result.monthCycle = static_cast<std::int8_t>(MonthCycleOf(yearCycle, monthBranch));
    result.dayCycle = static_cast<std::int8_t>(dayCycle);
    result.lunarYearCycle = static_cast<std::int8_t>(YearCycleOf(lunar.lunarYear));
    result.officer = static_cast<std::int8_t>(OfficerOf(monthBranch, dayCycle % 12));
    result.daySpirit = static_cast<std::int8_t>(SpiritOf(monthBranch, dayCycle % 12));
    result.mansion = static_cast<std::int8_t>(MansionOf(day));
    return result;
}

int HourSpiritOf(int dayCycle, int branch) {
    if (!InRange(dayCycle, CycleLength)) return -1;
    return SpiritOf(dayCycle % 12, branch);
}

}  // namespace DateCn
