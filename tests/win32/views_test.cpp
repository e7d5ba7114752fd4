// The plug-in's native windows under Wine, driven through real window messages: gen_Velotam.dll
// is loaded beside this program the way the player loads it, over the stand-in player's
// windows, and every check reads the real windows. The tests run in order and share one
// plug-in instance; the last one quits it.
#include "tests/win32/views_support.h"

namespace {

using namespace views;

TEST_F(Views, FormsAndControlsLieAtTheirTableBounds) {
  // The models built here only lend their layout tables; the plug-in has its own.
  NoPlugin none;
  DialogSet dialogs(none);
  TConfigDlg& config = dialogs.Config();
  TServerRestartDlg& restart = dialogs.Restart();
  ExpectLayout(Config(), config);
  RECT frame;
  GetWindowRect(Config(), &frame);
  EXPECT_EQ(frame.left, 309);
  EXPECT_EQ(frame.top, 299);
  const LONG_PTR style = GetWindowLongPtrA(Config(), GWL_STYLE);
  EXPECT_EQ(style & (WS_SYSMENU | WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX), WS_SYSMENU);
  ExpectLayout(Form(viewproto::kRestartClass), restart);
  InIpDialog([&none, &dialogs] {
    TOKBottomDlg ip(dialogs.Forms(), static_cast<DialogHost&>(none));
    ExpectLayout(Form(viewproto::kIpAddressClass), ip);
    Click(Ctl(Form(viewproto::kIpAddressClass), "CancelBtn"));
  });

  // Control styles and fonts as designed.
  EXPECT_EQ(SendMessageA(ConfigCtl("PasswdEdit"), EM_GETPASSWORDCHAR, 0, 0), '*');
  for (const char* combo : {"IPCombo", "StrgAllowCombo"}) {
    EXPECT_EQ(GetWindowLongPtrA(ConfigCtl(combo), GWL_STYLE) & 3, CBS_DROPDOWNLIST) << combo;
  }
  EXPECT_FALSE(IsWindowEnabled(ConfigCtl("StopBtn")));
  EXPECT_EQ(GetWindowLongPtrA(ConfigCtl("CreateLangBtn"), GWL_STYLE) & WS_VISIBLE, 0);
  EXPECT_EQ(WindowText(ConfigCtl("NameVersion")), "Velotam v1.0.2");
  struct {
    HWND hwnd;
    const char* face;
    int height;
    bool bold;
  } fonts[] = {
      {ConfigCtl("PortEdit"), "MS Sans Serif", -11, false},
      {ConfigCtl("LoggingChkBox"), "MS Sans Serif", -7, false},
      {ConfigCtl("Label2"), "Arial", -19, false},
      {Ctl(Form(viewproto::kRestartClass), "RestartLabel"), "MS Sans Serif", -13, true},
  };
  for (const auto& f : fonts) {
    LOGFONTA font = FontOf(f.hwnd);
    EXPECT_STREQ(font.lfFaceName, f.face);
    EXPECT_EQ(font.lfHeight, f.height) << f.face;
    EXPECT_EQ(font.lfWeight >= FW_BOLD, f.bold) << f.face;
  }
}

TEST_F(Views, LanguageFileCaptionsShowOnTheControls) {
  EXPECT_EQ(WindowText(ConfigCtl("StartBtn")), "&Los");
  EXPECT_EQ(WindowText(ConfigCtl("DienstAutoStartChkBox")), "Dienst sofort f\xFChren");
  EXPECT_EQ(WindowText(ConfigCtl("ProtLoeschenBtn")), "Protokoll l\xF6schen");  // the default
}

TEST_F(Views, TheRestartOfferTakesTheFocusAndEnterRestarts) {
  ServerSettings();
  PostAlt('s');
  HWND restart = Form(viewproto::kRestartClass);
  SetFocus(ConfigCtl("PortEdit"));
  SetWindowTextA(ConfigCtl("PortEdit"), std::to_string(kPort).c_str());
  PostKey(VK_TAB);
  EXPECT_TRUE(IsWindowVisible(restart));
  EXPECT_EQ(GetActiveWindow(), restart);
  EXPECT_EQ(FocusName(), "RestartBtn");
  PostKey(VK_RETURN);
  EXPECT_FALSE(IsWindowVisible(restart));
  EXPECT_FALSE(IsWindowEnabled(ConfigCtl("StartBtn")));  // restarted: the server runs
  EXPECT_EQ(FocusName(), "httpheadChkBox");  // the configuration dialog's own, where Tab put it
}

TEST_F(Views, PagesFollowAltAndCtrlTabAndTheArrowsMoveInTheRadioGroup) {
  HWND tabs = ConfigCtl("TabPages");
  const std::function<void()> alt_r = [] { PostAlt('r'); }, alt_s = [] { PostAlt('s'); },
                              down = [] { PostKey(VK_DOWN); }, up = [] { PostKey(VK_UP); },
                              ctrl_tab = [] { PostKeyWith({VK_CONTROL}, VK_TAB); }, back = [] {
                                PostKeyWith({VK_CONTROL, VK_SHIFT}, VK_TAB);
                              };
  struct Step {
    const std::function<void()>& keys;
    int page;
    const char* focus;
  } steps[] = {
      {alt_r, 1, "ErlaubeAdrRadioBtn"},
      {down, 1, "VerbieteAdrRadioBtn"},
      {ctrl_tab, 2, "Out"},
      {back, 1, "VerbieteAdrRadioBtn"},  // the checked one
      {up, 1, "ErlaubeAdrRadioBtn"},
      {back, 0, "IPCombo"},
      {ctrl_tab, 1, "ErlaubeAdrRadioBtn"},
      {alt_s, 0, "IPCombo"},
  };
  HWND allow = ConfigCtl("ErlaubeAdrRadioBtn"), deny = ConfigCtl("VerbieteAdrRadioBtn");
  for (const auto& step : steps) {
    step.keys();
    EXPECT_EQ(SendMessageA(tabs, TCM_GETCURSEL, 0, 0), step.page) << step.focus;
    EXPECT_EQ(FocusName(), step.focus);
    // The arrows check the button they move to; only the checked one is a tab stop.
    const bool denying = SendMessageA(deny, BM_GETCHECK, 0, 0) == BST_CHECKED;
    EXPECT_EQ(SendMessageA(allow, BM_GETCHECK, 0, 0) == BST_CHECKED, !denying);
    EXPECT_EQ((GetWindowLongPtrA(deny, GWL_STYLE) & WS_TABSTOP) != 0, denying);
    EXPECT_EQ((GetWindowLongPtrA(allow, GWL_STYLE) & WS_TABSTOP) != 0, !denying);
  }
}

TEST_F(Views, TheIpDialogTakingTheFocusRunsNoExitHandlerOfTheConfigurationDialog) {
  HWND port = ConfigCtl("PortEdit"), restart = Form(viewproto::kRestartClass);
  SetFocus(port);
  const std::string old = WindowText(port);
  SetWindowTextA(port, "4990");
  InIpDialog([&] {
    EXPECT_FALSE(IsWindowVisible(restart));
    EXPECT_FALSE(IsWindowEnabled(restart));  // every other window of the plug-in waits
    PostKey(VK_ESCAPE);
  });
  EXPECT_FALSE(IsWindowVisible(restart));
  EXPECT_EQ(GetFocus(), port);  // back where it was, and the change still counts when it leaves
  PostKey(VK_TAB);
  EXPECT_TRUE(IsWindowVisible(restart));
  Click(Ctl(restart, "CancelBtn"));
  SetWindowTextA(port, old.c_str());
}

TEST_F(Views, EachFormOpensWithItsFirstControlFocusedAndAnAddressNeedsNoClick) {
  HWND list = ConfigCtl("AdrListBox");
  const LRESULT before = SendMessageA(list, LB_GETCOUNT, 0, 0);
  SendMessageA(Config(), WM_CLOSE, 0, 0);  // the close box hides it
  g->record->config();
  Pump();
  EXPECT_EQ(FocusName(), "CloseBttn");
  PostAlt('r');
  InIpDialog(
      [] {
        EXPECT_EQ(FocusName(), "IP_firstnum");
        const UINT dot = static_cast<UINT>(VkKeyScanA('.') & 0xFF);
        for (char ch : std::string("192.168.1.20")) PostKey(ch == '.' ? dot : ch);
        PostKey(VK_RETURN);
      },
      [] { PostAlt('h'); });
  ASSERT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), before + 1);
  EXPECT_EQ(win32ui::ListItems(list, false).back(), "192.168.1.20");
}

TEST_F(Views, TheIpDialogIsModalAndTakesDigitsEnterAndEsc) {
  HWND list = ConfigCtl("AdrListBox");
  const LRESULT before = SendMessageA(list, LB_GETCOUNT, 0, 0);
  InIpDialog([] {
    HWND ip = Form(viewproto::kIpAddressClass);
    EXPECT_FALSE(IsWindowEnabled(Config()));
    HWND first = Ctl(ip, "IP_firstnum");
    SetFocus(first);
    Type("999");
    EXPECT_EQ(WindowText(first), "255");
    EXPECT_EQ(GetFocus(), Ctl(ip, "IP_secondnum"));
    // A selected octet is typed over, a digit goes in at the caret, a full field takes none.
    SetFocus(first);
    SendMessageA(first, EM_SETSEL, 0, -1);
    Type("7");
    EXPECT_EQ(WindowText(first), "7");
    EXPECT_EQ(GetFocus(), first);
    SendMessageA(first, EM_SETSEL, 0, 0);
    Type("10");
    EXPECT_EQ(WindowText(first), "107");
    SetFocus(first);
    SendMessageA(first, EM_SETSEL, 3, 3);
    SendMessageA(first, WM_CHAR, '4', 1);
    EXPECT_EQ(WindowText(first), "107");
    SetFocus(Ctl(ip, "IP_secondnum"));
    Type("000000001");
    EXPECT_EQ(GetFocus(), Ctl(ip, "OKBtn"));
    PostKey(VK_RETURN);
  });
  EXPECT_TRUE(IsWindowEnabled(Config()));
  ASSERT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), before + 1);
  EXPECT_EQ(win32ui::ListItems(list, false).back(), "107.000.000.001");

  InIpDialog([] {
    SetFocus(Ctl(Form(viewproto::kIpAddressClass), "IP_firstnum"));
    Type("10");
    PostKey(VK_ESCAPE);
  });
  EXPECT_EQ(SendMessageA(list, LB_GETCOUNT, 0, 0), before + 1);
}

TEST_F(Views, StartStopAndAutostartOverHttpReachTheButtons) {
  StartServer();
  EXPECT_FALSE(IsWindowEnabled(ConfigCtl("StartBtn")));
  EXPECT_TRUE(IsWindowEnabled(ConfigCtl("StopBtn")));

  // A worker changes the model; the real check box follows by a posted message.
  std::atomic<bool> answered{false};
  std::thread client([&] {
    Request("GET /SETAUTOSERVICE?enable=1&p=0 HTTP/1.1\r\n\r\n");
    answered = true;
  });
  EXPECT_TRUE(PumpUntil([&] {
    return answered &&
           SendMessageA(ConfigCtl("DienstAutoStartChkBox"), BM_GETCHECK, 0, 0) == BST_CHECKED;
  }));
  client.join();
}

TEST_F(Views, TheLogListStaysWhereTheUserScrolledWhileLinesArrive) {
  StartServer();
  HWND out = ConfigCtl("Out");
  RequestsWhilePumping(8);
  RECT rc;
  GetClientRect(out, &rc);
  const int rows = rc.bottom / static_cast<int>(SendMessageA(out, LB_GETITEMHEIGHT, 0, 0));
  const int selected = static_cast<int>(SendMessageA(out, LB_GETCURSEL, 0, 0));
  ASSERT_GT(SendMessageA(out, LB_GETCOUNT, 0, 0), rows + 2);
  SendMessageA(out, WM_VSCROLL, SB_TOP, 0);
  SendMessageA(out, WM_VSCROLL, SB_LINEDOWN, 0);
  RequestsWhilePumping(2);
  EXPECT_EQ(SendMessageA(out, LB_GETTOPINDEX, 0, 0), 1);
  EXPECT_EQ(SendMessageA(out, LB_GETCURSEL, 0, 0), selected);  // nothing selected by appending
  // Whoever looks at the end follows the new lines.
  SendMessageA(out, WM_VSCROLL, SB_BOTTOM, 0);
  RequestsWhilePumping(2);
  const int count = static_cast<int>(SendMessageA(out, LB_GETCOUNT, 0, 0));
  EXPECT_EQ(SendMessageA(out, LB_GETTOPINDEX, 0, 0), count - rows);
}

struct LogWakes {
  int posted = 0;  // wake-up messages
  int ticks = 0;   // timer messages
  Clock::time_point lastTick;
};

LRESULT CALLBACK CountProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam, UINT_PTR,
                           DWORD_PTR data) {
  auto* wakes = reinterpret_cast<LogWakes*>(data);
  if (msg == viewproto::kLogWakeMessage) ++wakes->posted;
  if (msg == WM_TIMER && wparam == viewproto::kLogTimerId) {
    ++wakes->ticks;
    wakes->lastTick = Clock::now();
  }
  return DefSubclassProc(hwnd, msg, wparam, lparam);
}

// Entries that keep coming reach the view on its timer, not on a wake-up for each request, and
// the timer stops once the log is quiet, so an idle log costs the player nothing.
TEST_F(Views, ABusyLogWakesTheViewRarelyAndAQuietOneNotAtAll) {
  StartServer();
  RequestsWhilePumping(1);
  LogWakes wakes;
  SetWindowSubclass(Config(), &CountProc, 2, reinterpret_cast<DWORD_PTR>(&wakes));
  constexpr int kRequests = 40;
  RequestsWhilePumping(kRequests);
  EXPECT_LE(wakes.posted, kRequests / 4);
  EXPECT_TRUE(PumpUntil([&] { return Clock::now() - wakes.lastTick > 300ms; }));
  EXPECT_GT(wakes.ticks, 0);
  RemoveWindowSubclass(Config(), &CountProc, 2);
}

LRESULT CALLBACK AddedProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam, UINT_PTR,
                           DWORD_PTR data) {
  static const UINT addedMessage = RegisterWindowMessageA(viewproto::kLogAddedMessage);
  auto* added = reinterpret_cast<std::vector<std::string>*>(data);
  if (msg == addedMessage) {
    const auto* texts = reinterpret_cast<const char* const*>(lparam);
    added->insert(added->end(), texts, texts + wparam);
  }
  if (msg == LB_RESETCONTENT) added->clear();
  return DefSubclassProc(hwnd, msg, wparam, lparam);
}

// The list box keeps no texts: its rows read back from the log as exactly the entries that the
// view added, also when the log is past its cap and the oldest rows have gone.
TEST_F(Views, TheLogRowsReadBackAsTheNewestEntriesPastTheCap) {
  StartServer();
  HWND out = ConfigCtl("Out");
  std::vector<std::string> added;
  SetWindowSubclass(out, &AddedProc, 3, reinterpret_cast<DWORD_PTR>(&added));
  std::atomic<int> left{8};
  std::vector<std::thread> clients;
  for (int c = 0; c < 8; ++c) {
    clients.emplace_back([&left] {
      // About twelve entries a request: together well past the 10,000 the log keeps.
      for (int i = 0; i < 120; ++i) Request("GET /GETVERSION?p=0 HTTP/1.1\r\n\r\n");
      --left;
    });
  }
  EXPECT_TRUE(PumpUntil([&] { return left == 0; }, 30s));
  for (auto& c : clients) c.join();
  SendMessageA(Config(), RegisterWindowMessageA(viewproto::kCatchUpMessage), 0, 0);
  RemoveWindowSubclass(out, &AddedProc, 3);
  const std::size_t rows = static_cast<std::size_t>(SendMessageA(out, LB_GETCOUNT, 0, 0));
  ASSERT_EQ(rows, 10000u);
  ASSERT_GE(added.size(), rows);
  EXPECT_EQ(win32ui::ListItems(out, false),
            std::vector<std::string>(added.end() - static_cast<std::ptrdiff_t>(rows), added.end()));
  // A selected row stays on its entry while the oldest rows leave.
  const int last = static_cast<int>(rows) - 1;
  SendMessageA(out, LB_SETCURSEL, last, 0);
  const std::string selected = win32ui::ListItems(out, false).back();
  RequestsWhilePumping(3);
  const int now = static_cast<int>(SendMessageA(out, LB_GETCURSEL, 0, 0));
  ASSERT_GT(now, 0);
  EXPECT_LT(now, last);
  EXPECT_EQ(win32ui::ListItems(out, false)[static_cast<std::size_t>(now)], selected);
}

LRESULT CALLBACK ProbeProc(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam, UINT_PTR,
                           DWORD_PTR data) {
  auto* handled = reinterpret_cast<std::vector<Clock::time_point>*>(data);
  static const UINT probe = RegisterWindowMessageA("ViewsTest.Probe");
  if (msg == probe) {
    if (wparam < handled->size()) (*handled)[wparam] = Clock::now();
    return 0;
  }
  return DefSubclassProc(hwnd, msg, wparam, lparam);
}

TEST_F(Views, TheDialogAnswersWithin100msWhile20ClientsHammerTheServer) {
  constexpr int kClients = 20;
  constexpr auto kLoad = 10s;
  constexpr std::size_t kProbes = 10s / 50ms;
  const UINT probe = RegisterWindowMessageA("ViewsTest.Probe");
  std::vector<Clock::time_point> posted(kProbes), handled(kProbes);
  StartServer();
  HWND form = Config();
  SetWindowSubclass(form, &ProbeProc, 1, reinterpret_cast<DWORD_PTR>(&handled));

  std::atomic<bool> stop{false};
  std::atomic<int> answers{0};
  std::atomic<int> running{kClients};
  std::vector<std::thread> clients;
  for (int i = 0; i < kClients; ++i) {
    clients.emplace_back([&] {
      while (!stop) {
        if (!Request("GET /GETVERSION?p=0 HTTP/1.1\r\n\r\n").empty()) ++answers;
      }
      --running;
    });
  }
  std::atomic<bool> probing{true};
  std::thread prober([&] {
    for (std::size_t i = 0; i < kProbes; ++i) {
      posted[i] = Clock::now();
      PostMessageA(form, probe, i, 0);
      std::this_thread::sleep_for(50ms);
    }
    probing = false;
  });
  const auto end = Clock::now() + kLoad;
  PumpUntil([&] { return !probing && Clock::now() >= end; }, kLoad + 5s);
  stop = true;
  // The workers ask the player's windows, which this thread runs: it keeps them going until the
  // last client is done.
  EXPECT_TRUE(PumpUntil([&] { return running == 0; }, 10s));
  for (auto& t : clients) t.join();
  prober.join();
  PumpUntil([&] { return handled.back() != Clock::time_point{}; });
  RemoveWindowSubclass(form, &ProbeProc, 1);

  std::vector<long long> delays;
  for (std::size_t i = 0; i < kProbes; ++i) {
    ASSERT_NE(handled[i], Clock::time_point{}) << "probe " << i << " never handled";
    delays.push_back(
        std::chrono::duration_cast<std::chrono::milliseconds>(handled[i] - posted[i]).count());
  }
  std::sort(delays.begin(), delays.end());
  const long long p99 = delays[delays.size() * 99 / 100], worst = delays.back();
  std::printf("%d answers in 10 s; posted messages handled after %lld ms (99%%), %lld ms (all)\n",
              answers.load(), p99, worst);
  EXPECT_GT(answers, kClients);
  // Under Wine every socket call of the 40 client and server threads goes through the one
  // wineserver that the window functions need too; the slowest message takes 50-75 ms there.
  // One in a hundred may meet a hiccup of the machine, none may wait for a frozen dialog.
  EXPECT_LE(p99, 100);
  EXPECT_LE(worst, 500);
}

BOOL CALLBACK CountOurs(HWND hwnd, LPARAM param) {
  if (GetPropA(hwnd, viewproto::kNameProp) != nullptr) ++*reinterpret_cast<int*>(param);
  return TRUE;
}

TEST_F(Views, QuitWithBothDialogsOpenIsPromptAndLeavesNoWindow) {
  // The player ends as it does: its message loop ends (WM_QUIT), which ends the IP dialog's
  // loop on the way, and then it calls quit, with the server running and the dialog shown.
  ASSERT_FALSE(IsWindowEnabled(ConfigCtl("StartBtn")));
  ASSERT_TRUE(IsWindowVisible(Config()));
  InIpDialog([] { PostQuitMessage(0); });
  const auto start = Clock::now();
  g->record->quit();
  g->quit = true;
  const auto took = Clock::now() - start;
  EXPECT_LE(took, 2s);
  int ours = 0;
  EnumThreadWindows(GetCurrentThreadId(), &CountOurs, reinterpret_cast<LPARAM>(&ours));
  EXPECT_EQ(ours, 0);
  WNDCLASSA info;
  EXPECT_FALSE(GetClassInfoA(g->dll, viewproto::kConfigClass, &info));
  // Nothing posted before quit may reach the plug-in after it has gone.
  FreeLibrary(g->dll);
  g->dll = nullptr;
  MSG msg;
  while (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) DispatchMessageA(&msg);
}

}  // namespace
