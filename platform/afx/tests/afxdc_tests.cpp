/*
 * Checks drawing through CDC on windows, memory bitmaps and print jobs, and the formatting of
 * times. The window test and the first print test compare the harness's text log of drawing calls,
 * while the memory tests draw on a Canvas and read pixels back. The print tests send a view its
 * command IDs and count the pages drawn, first with queued answers, then with the print hook taken
 * out. The time test uses no fixture and sets the time zone before making its own harness.
 */
#include <gtest/gtest.h>

#include <QApplication>
#include <QDialog>
#include <QImage>
#include <QTimer>
#include <QWidget>
#include <cstdlib>
#include <ctime>
#include <filesystem>

#include "platform/afx/afx.h"
#include "platform/afx/afxtest.h"
#include "platform/afx/tests/sample.h"

namespace {

namespace fs = std::filesystem;
using Log = std::vector<std::string>;

class DrawTest : public ::testing::Test {
 protected:
  afxtest::Harness h{sample::TestDir()};
};

// A memory context on a white bitmap of the size given, at 96 pixels per inch.
struct Canvas {
  explicit Canvas(int w, int h) {
    dc.CreateCompatibleDC(nullptr);
    bitmap.CreateCompatibleBitmap(&dc, w, h);
    dc.SelectObject(&bitmap);
  }
  // Takes x and y as bitmap pixels, whatever mapping the context has. The bitmap is selected again
  // before returning, so a test can go on drawing after a read, and the mask drops alpha so that
  // the result compares as 0xRRGGBB.
  QRgb At(int x, int y) {
    dc.SelectObject(static_cast<CBitmap*>(nullptr));  // ends the painting
    const QRgb c = bitmap.Image().pixel(x, y);
    dc.SelectObject(&bitmap);
    return c & 0xffffff;
  }
  CDC dc;
  CBitmap bitmap;
};

TEST_F(DrawTest, AWindowsPaintIsRecordedInLogicalUnitsAndReachesTheScreen) {
  struct Picture : CWnd {
    void OnPaint(CDC* dc) override {
      CPen dash(PS_DASH, 1, RGB(192, 192, 192));
      CPen thick(PS_SOLID, 2, RGB(0, 0, 0));
      CBrush red(RGB(255, 0, 0));
      CFont bold;
      bold.CreateFont(-12, FW_BOLD, "Arial");
      dc->SelectObject(&dash);
      dc->MoveTo(0, 0);
      dc->LineTo(10, 10);
      dc->SelectObject(&thick);
      dc->SelectObject(&red);
      dc->Rectangle(5, 5, 40, 20);
      const CPoint points[] = {{50, 50}, {60, 40}, {70, 55}};
      dc->Polyline(points, 3);
      dc->SelectObject(&bold);
      dc->SetTextColor(RGB(0, 0, 255));
      dc->SetBkMode(TRANSPARENT);
      dc->TextOut(68, 30, "100");
    }
  };
  Picture pic;
  ASSERT_TRUE(pic.Create("", WS_POPUP | WS_VISIBLE, CRect{0, 0, 200, 100}, nullptr, 0));
  // The painting caused by the first show is run and cleared away here, so the log below holds one
  // paint only.
  h.Pump();
  h.Drawing().clear();
  pic.Invalidate();
  const QImage shot = pic.GetSafeHwnd()->grab().toImage();
  EXPECT_EQ(h.Drawing(), (Log{"Fill 0 0 200 100 #ffffff", "Line 0 0 10 10 pen 1 1 #c0c0c0",
                              "Rect 5 5 40 20 pen 0 2 #000000 brush #ff0000",
                              "Polyline 3 50,50 60,40 70,55 pen 0 2 #000000",
                              "Text 68 30 \"100\" font Arial -12 700 0 #0000ff"}));
  EXPECT_EQ(shot.pixel(20, 12) & 0xffffff, 0xff0000u) << "inside the rectangle";
  EXPECT_EQ(shot.pixel(150, 80) & 0xffffff, 0xffffffu) << "the erased background";
  h.Drawing().clear();
  pic.GetSafeHwnd()->grab();
  EXPECT_EQ(h.Drawing().front().substr(0, 4), "Line") << "only an invalidation with erase erases";
}

TEST_F(DrawTest, TwipsHaveTheirYAxisUpwards) {
  Canvas c(200, 200);
  c.dc.SetMapMode(MM_TWIPS);
  // A twip is 1/1440 inch, so 1440 of them are 96 pixels at 96 per inch; downwards is negative, so
  // y needs the minus sign.
  EXPECT_EQ(c.dc.DevX(1440), 96);
  EXPECT_EQ(c.dc.DevY(-1440), 96);
  c.dc.FillSolidRect(CRect{0, 0, 720, -720}, RGB(255, 0, 0));
  EXPECT_EQ(c.At(10, 10), 0xff0000u);
  EXPECT_EQ(c.At(60, 60), 0xffffffu) << "half an inch is 48 pixels";
  CRect clip;
  c.dc.GetClipBox(&clip);
  // 200 pixels * 1440 / 96 = 3000 twips.
  EXPECT_EQ(clip, (CRect{0, 0, 3000, -3000}));
  CFont font;
  font.CreateFont(-240, FW_NORMAL, "Times New Roman");
  c.dc.SelectObject(&font);
  const CSize size = c.dc.GetTextExtent("Legend");
  EXPECT_GE(size.cy, 240) << "the cell is at least the character height, in twips";
  EXPECT_LT(size.cy, 480);
}

TEST_F(DrawTest, AMemoryContextsOriginAndBitBltCopyTheRightPixels) {
  Canvas a(50, 50);
  // Logical 100,100 becomes pixel 0,0, so the square from 110 to 120 covers pixels 10 to 19.
  a.dc.SetWindowOrg(100, 100);
  a.dc.FillSolidRect(CRect{110, 110, 120, 120}, RGB(0, 128, 0));
  EXPECT_EQ(a.At(15, 15), 0x008000u);
  Canvas b(100, 100);
  // The source point is logical too: 100,100 is pixel 0,0 of the source and lands on 30,30. The
  // green pixel 15,15 therefore arrives at 45,45, and 25,25 lies outside the copied area.
  ASSERT_TRUE(b.dc.BitBlt(30, 30, 50, 50, &a.dc, 100, 100, SRCCOPY));
  EXPECT_EQ(b.At(45, 45), 0x008000u);
  EXPECT_EQ(b.At(25, 25), 0xffffffu);
  CDC empty;
  EXPECT_FALSE(b.dc.BitBlt(0, 0, 10, 10, &empty, 0, 0, SRCCOPY)) << "no bitmap to copy";
}

TEST_F(DrawTest, TextWithAnEscapementOf900RunsUpwardsFromItsOrigin) {
  Canvas c(200, 200);
  CFont turned;
  // Escapement counts tenths of a degree anticlockwise, so 900 is a quarter turn.
  turned.CreateFont(-14, FW_BOLD, "Arial", 900);
  c.dc.SelectObject(&turned);
  c.dc.SetBkMode(TRANSPARENT);
  c.dc.TextOut(50, 150, "percent [%]");
  c.dc.SelectObject(static_cast<CBitmap*>(nullptr));
  const QImage img = c.bitmap.Image();
  // The bounds start inside out, so the first inked pixel sets all four, and maxX stays -1 on a
  // blank bitmap.
  int minX = 200, maxX = -1, minY = 200, maxY = -1;
  for (int y = 0; y < 200; ++y)
    for (int x = 0; x < 200; ++x)
      if ((img.pixel(x, y) & 0xffffff) != 0xffffff) {
        minX = std::min(minX, x);
        maxX = std::max(maxX, x);
        minY = std::min(minY, y);
        maxY = std::max(maxY, y);
      }
  ASSERT_GE(maxX, 0) << "something was drawn";
  // The turned text is much taller than wide. It climbs from y 150, and its line height extends to
  // the right of x 50, with one pixel of slack on both limits.
  EXPECT_GT(maxY - minY, 2 * (maxX - minX));
  EXPECT_LE(maxY, 151);
  EXPECT_GE(minX, 49);
}

TEST_F(DrawTest, AViewPrintsEachOfItsPagesAndAPreviewOrCancelGoesTheSameRoad) {
  struct Paper : CView {
    bool OnPreparePrinting(CPrintInfo* info) override {
      info->SetMaxPage(2);
      return DoPreparePrinting(info);
    }
    void OnPrint(CDC* dc, CPrintInfo* info) override {
      dc->SetMapMode(MM_TWIPS);
      dc->TextOut(720, -720, "page " + std::to_string(info->m_nCurPage));
      ++printed;
    }
    void PostNcDestroy() override {}  // on the stack
    int printed = 0;
  };
  const std::string dir = sample::TestDir();
  Paper view;
  ASSERT_TRUE(view.Create("", WS_POPUP, CRect{0, 0, 100, 100}, nullptr, 0));
  // One queued answer serves one print request, which is why the later OnFilePrint is cancelled.
  h.AnswerPrint(dir + "/out.pdf");
  h.Drawing().clear();
  ASSERT_TRUE(view.OnCmdMsg(ID_FILE_PRINT, AfxCmd::Execute, nullptr));
  EXPECT_EQ(
      h.Drawing(),
      (Log{"StartDoc ", "StartPage", "Text 720 -720 \"page 1\" font  0 400 0 #000000", "EndPage",
           "StartPage", "Text 720 -720 \"page 2\" font  0 400 0 #000000", "EndPage", "EndDoc"}));
  EXPECT_GT(fs::file_size(dir + "/out.pdf"), 500u);
  view.OnFilePrint();  // no answer: cancelled
  EXPECT_EQ(view.printed, 2);
  h.AnswerPrint(dir + "/preview.pdf");
  view.OnCmdMsg(ID_FILE_PRINT_PREVIEW, AfxCmd::Execute, nullptr);
  EXPECT_EQ(view.printed, 4);
  // The cancelled request is recorded as well: print, cancelled print, preview.
  ASSERT_EQ(h.PrintRequests().size(), 3u);
  EXPECT_FALSE(h.PrintRequests()[0].preview);
  EXPECT_TRUE(h.PrintRequests()[2].preview);
  view.DestroyWindow();
}

// Without the test's print hook, as in the program: the preview is Qt's preview dialog with the
// pages, and no print dialog asks for a printer first; Print without a printer says so.
TEST_F(DrawTest, APreviewShowsThePagesWithoutAskingForAPrinter) {
  struct Paper : CView {
    void OnPrint(CDC* dc, CPrintInfo*) override {
      dc->TextOut(0, 0, "page");
      ++printed;
    }
    void PostNcDestroy() override {}  // on the stack
    int printed = 0;
  };
  Paper view;
  ASSERT_TRUE(view.Create("", WS_POPUP, CRect{0, 0, 100, 100}, nullptr, 0));
  const auto hook = AfxTestHooks().print;
  AfxTestHooks().print = nullptr;
  std::vector<std::string> modals;
  // The timer is queued before the command because the preview blocks in its own event loop; the
  // timer fires inside that loop, notes the dialog's class and rejects it, which lets the command
  // return.
  QTimer::singleShot(0, [&modals] {
    QWidget* modal = QApplication::activeModalWidget();
    modals.push_back(modal ? modal->metaObject()->className() : "none");
    if (auto* dialog = qobject_cast<QDialog*>(modal)) dialog->reject();
  });
  view.OnCmdMsg(ID_FILE_PRINT_PREVIEW, AfxCmd::Execute, nullptr);
  AfxTestHooks().print = hook;
  EXPECT_EQ(modals, (Log{"QPrintPreviewDialog"}));
  EXPECT_GE(view.printed, 1) << "the preview drew the page";

  h.SetNoPrinter(true);
  const int printed = view.printed;
  view.OnCmdMsg(ID_FILE_PRINT, AfxCmd::Execute, nullptr);
  EXPECT_EQ(view.printed, printed);
  ASSERT_EQ(h.Messages().size(), 1u);
  EXPECT_EQ(h.Messages()[0].text, "No printer is installed.");
  // The missing printer is noticed before a print request is made, and the shell's print verb
  // fails without reaching the shell log.
  EXPECT_TRUE(h.PrintRequests().empty());
  EXPECT_FALSE(AfxShellExecute("print", sample::TestDir() + "/any.txt"));
  EXPECT_TRUE(h.ShellRequests().empty());
  view.DestroyWindow();
}

TEST(TimeTest, SpansFormatTheirFieldsAndTheClockIsTheHarnesss) {
  struct Case {
    CTimeSpan span;
    const char* format;
    const char* text;
  };
  // Days are unpadded and the other fields have two digits. A single argument is total seconds, so
  // 90 gives 01 min 30 s, and %% gives one percent sign.
  const Case cases[] = {{CTimeSpan(1, 1, 1, 1), "%D:%H:%M:%S", "1:01:01:01"},
                        {CTimeSpan(400, 23, 59, 59), "%D:%H:%M:%S", "400:23:59:59"},
                        {CTimeSpan(0), "%D:%H:%M:%S", "0:00:00:00"},
                        {CTimeSpan(90), "%M min %S s, 100%%", "01 min 30 s, 100%"}};
  for (const Case& c : cases) EXPECT_EQ(c.span.Format(c.format), c.text) << c.format;
  EXPECT_EQ(CTimeSpan(1, 1, 1, 1).GetTotalHours(), 25);

  // Times are formatted in local time, so the zone is fixed to make the expected text independent
  // of the machine's setting.
  setenv("TZ", "UTC", 1);
  tzset();
  afxtest::Harness h(sample::TestDir());
  h.SetDate(1700000000);
  const CTime start = CTime::GetCurrentTime();
  EXPECT_EQ(start.Format("%d-%b-%Y, %H:%M:%S h"), "14-Nov-2023, 22:13:20 h");
  h.Advance(90500);
  EXPECT_EQ((CTime::GetCurrentTime() - start).GetTotalSeconds(), 90);
  EXPECT_EQ((start + CTimeSpan(60)).GetTime(), 1700000060);
}

}  // namespace
