// Running text of a novel, as a reader's book holds it: the same kind of story in
// traditional characters (as books in Big5 are written) and in simplified ones (as books in
// GBK are), each beginning with a chapter heading, its paragraphs indented with two
// ideographic spaces. Only characters that GBK and Big5 can both hold in the traditional one,
// and GBK in the simplified one.
#pragma once

inline constexpr char32_t kTraditionalPassage[] =
    U"第一章\u3000初入江湖\n"
    U"\u3000\u3000天色漸漸暗了下來，山路上只剩下他一個人。他回頭看了一眼遠處的城門，心裡想著師父"
    U"臨走時說的那些話。這條路他從來沒有走過，但是他知道，只要一直往前走，總會到達那個地方。\n"
    U"\u3000\u3000「你真的要走嗎？」身後忽然有人問道。\n"
    U"\u3000\u3000他轉過身來，看見一個年輕的女子站在樹下，手裡拿著一把劍。她的眼睛很亮，臉上帶著"
    U"一點笑意。\n"
    U"\u3000\u3000「我已經決定了。」他說，「家裡的事情，我不能不管。」\n"
    U"\u3000\u3000女子沒有再說什麼，只是走到他的身邊，和他一起向山下走去。兩個人都不說話，只聽見"
    U"風從林子裡吹過的聲音。過了很久，天上的月亮出來了，照得整條路一片白。\n"
    U"\u3000\u3000他們走到山腳下的時候，已經是半夜了。前面有一家小小的客棧，門口點著一盞燈。老闆"
    U"是個五十多歲的男人，看見他們進來，連忙站起來問要吃點什麼。\n"
    U"\u3000\u3000「兩碗麵，一壺茶。」女子說著，在靠窗的桌子旁坐了下來。\n";

inline constexpr char32_t kSimplifiedPassage[] =
    U"第一章\u3000归来\n"
    U"\u3000\u3000火车到站的时候，天已经黑了。他提着一个旧箱子从车上下来，站在月台上看了很久。这"
    U"个城市和十年前相比变化太大了，他几乎认不出来。\n"
    U"\u3000\u3000“你是李先生吗？”一个年轻人走过来问他。\n"
    U"\u3000\u3000他点了点头。年轻人说自己是公司派来接他的，车就停在外面。两个人一边走一边说话，"
    U"年轻人告诉他，这些年家里发生了很多事情，母亲的身体也不如从前了。\n"
    U"\u3000\u3000他没有说什么，只是看着窗外的灯光。他想起小时候父亲带他去河边钓鱼，那时候的天总"
    U"是很蓝，水也很清。后来父亲走了，他也离开了这个地方，一个人到南方去工作。\n"
    U"\u3000\u3000车子在一条老街上停了下来。他下了车，抬头看见自家的门还是原来的样子，门上的字已"
    U"经看不清楚了。他站在门口，好一会儿才伸手敲了敲门。\n"
    U"\u3000\u3000门开了，母亲站在那里，头发全白了。她看着他，眼里都是泪水，半天说不出一句话来。\n";
