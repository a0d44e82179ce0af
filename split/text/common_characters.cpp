#include "split/text/common_characters.h"

#include <bitset>
#include <string_view>

namespace {

// The 500 most frequent characters of modern Chinese running text (simplified), most frequent
// first, as the usual frequency counts of novels and news give them, written from general
// knowledge of those counts; then the traditional forms of those that have one (這 們 說 個 …);
// then the punctuation of running text. Together they are most of the characters of an ordinary
// novel, in either script.
constexpr std::u16string_view kSimplified =
    u"的一是不了在人有我他这个们中来上大为和国地到以说时要就出会可也你对生能而子那得于"
    u"着下自之年过发后作里用道行所然家种事成方多经么去法学如都同现当没动面起看定天分还"
    u"进好小部其些主样理心她本前开但因只从想实日军者意无力它与长把机十民第公此已工使情"
    u"明性知全三又关点正业外将两高间由问很最重并物手应战向头文体政美相见被利什二等产或"
    u"新己制身果加西斯月话合回特代内信表化老给世位次度门任常先海通教儿原东声提立及比员"
    u"解水名真论处走义各入几口认条平系气题活尔更别打女变四神总何电数安少报才结反受目太"
    u"量再感建务做接必场件计管期市直德资命山金指克许统区保至队形社便空决治展马科司五基"
    u"眼书非则听白却界达光放强即像难且权思王象完设式色路记南品住告类求据程北边死张该交"
    u"规万取拉格望觉术领共确传师观清今切院让识候带导争运笑飞风步改收根干造言联持组每济"
    u"车亲极林服快办议往元英士证近失转夫令准布始怎呢存未远叫台单影具罗字爱击流备兵连调"
    u"深商算质团集百需价花党华城石级整府离况亚请技际约示复病息究线似官火断精满支视消越"
    u"器容照须九增研写称企八功吗包片史委乎查轻易早曾除农找装广显吧阿李标谈吃图念六引历"
    u"首医局突专费号尽另周较注语仅考落青随选列";
constexpr std::u16string_view kTraditional =
    u"這個們來為國說時會對於著過發後裡裏種經麼學現當沒動還進樣開從實軍無與長機關點業將"
    u"兩間問並應戰頭體見產話內給門兒東聲員論處義幾認條係氣題爾別變總電數報結務場計資許"
    u"統區隊決馬書則聽卻達強難權設記類據邊張該規萬覺術領確傳師觀讓識帶導爭運飛風幹聯組"
    u"濟車親極辦議證轉準遠臺單羅愛擊備連調質團價黨華級離況亞請際約復線斷滿視須寫稱嗎輕"
    u"農裝廣顯標談圖歷醫專費號盡較語僅隨選";
constexpr std::u16string_view kPunctuation = u"，。、：；？！“”‘’「」『』《》…—（）·";

std::bitset<0x10000> make_common() {
  std::bitset<0x10000> set;
  for (std::u16string_view list : {kSimplified, kTraditional, kPunctuation}) {
    for (char16_t c : list) set.set(c);
  }
  return set;
}

}  // namespace

bool is_common_character(char32_t c) {
  static const std::bitset<0x10000> common = make_common();
  return c < 0x10000 && common.test(c);
}
