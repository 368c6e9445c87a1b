/*
 * Exercises the log from both ends: text goes in through a thread's stream and comes out through
 * the draining, whole-log and string readers. The helper that drains moves the log's read
 * position, so the order of its calls is part of what the tests check. Other tests cover when
 * buffered text joins the log, concurrent writers with one reader, and the restart on a file.
 */
#include "platform/servkit/blog.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "service/berr.h"

namespace {

// Drains the log, so a second call without new text in between gives an empty string.
std::string New(BLog& log) {
  std::ostringstream os;
  log.PutOStream(os);
  return os.str();
}

std::string FileText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream s;
  s << in.rdbuf();
  return s.str();
}

TEST(BLog, DeliversNewTextOnceAndKeepsTheWhole) {
  BLog log;
  EXPECT_FALSE(log.HasNewData());
  log.GetOStream() << "first " << 1 << std::endl;
  EXPECT_TRUE(log.HasNewData());
  EXPECT_EQ(New(log), "first 1\n");
  EXPECT_FALSE(log.HasNewData());
  EXPECT_EQ(New(log), "");
  log.GetOStream() << "second\n";
  EXPECT_EQ(New(log), "second\n");

  std::ostringstream all;
  log.PutOStreamAll(all);
  EXPECT_EQ(all.str(), "first 1\nsecond\n");
  EXPECT_STREQ(log.GetString(), "first 1\nsecond\n");

  log.Clear();
  EXPECT_STREQ(log.GetString(), "");
  EXPECT_FALSE(log.HasNewData());
  log.GetOStream() << "after" << std::endl;
  EXPECT_EQ(New(log), "after\n");
}

TEST(BLog, TheWholeTakenAtOnceIsNotDeliveredAgain) {
  BLog log;
  log.GetOStream() << "first" << std::endl;
  EXPECT_EQ(New(log), "first\n");
  log.GetOStream() << "second" << std::endl;
  std::ostringstream whole;
  log.PutOStreamWhole(whole);
  EXPECT_EQ(whole.str(), "first\nsecond\n");
  EXPECT_EQ(New(log), "");
  log.GetOStream() << "third" << std::endl;
  EXPECT_EQ(New(log), "third\n");
}

TEST(BLog, AnUnfinishedLineWaitsForItsEndOrAFlush) {
  BLog log;
  std::ostream& os = log.GetOStream();
  os << "part";
  EXPECT_FALSE(log.HasNewData());
  os << " and more";
  os.flush();
  EXPECT_EQ(New(log), "part and more");
  os << std::hex << 255 << " x\ny";
  EXPECT_EQ(New(log), "ff x\n") << "the rest of the text waits behind the line end";
  EXPECT_EQ(&log.GetOStream(), &os) << "one stream per thread";
}

TEST(BLog, CopyingIntoItsOwnStreamDoesNotDeadlock) {
  BLog log;
  log.GetOStream() << "line" << std::endl;
  // The copied text ends a line, so writing it adds to the log while PutOStream is still running;
  // a plain lock held across the write would block on itself.
  log.PutOStream(log.GetOStream());
  log.GetOStream().flush();
  EXPECT_STREQ(log.GetString(), "line\nline\n");
}

TEST(BLog, SeveralWritersLoseNoLineWhileAReaderDrains) {
  constexpr int kThreads = 6;
  constexpr int kLines = 400;
  BLog log;
  // Counts the writers still at work. A writer counts itself out after its last line is in, so
  // once the reader sees 0, no new data means that it has everything.
  std::atomic<int> running{kThreads};
  std::string drained;
  std::thread reader([&] {
    while (running.load() > 0 || log.HasNewData()) drained += New(log);
  });
  std::vector<std::thread> writers;
  for (int t = 0; t < kThreads; ++t) {
    writers.emplace_back([&, t] {
      for (int i = 0; i < kLines; ++i) {
        log.GetOStream() << "thread " << t << " line " << i << " end" << std::endl;
      }
      running.fetch_sub(1);
    });
  }
  for (auto& w : writers) w.join();
  reader.join();
  drained += New(log);

  EXPECT_EQ(drained, std::string(log.GetString())) << "nothing delivered twice or lost";
  std::map<int, int> next;  // per thread, the next line expected
  std::istringstream in(drained);
  std::string line;
  int count = 0;
  while (std::getline(in, line)) {
    int t = -1, i = -1;
    char tail[8] = {};
    // A line mixed from two threads would break this pattern or the end word; the width 3 keeps
    // the word inside tail.
    ASSERT_EQ(std::sscanf(line.c_str(), "thread %d line %d %3s", &t, &i, tail), 3) << line;
    ASSERT_STREQ(tail, "end") << line;
    EXPECT_EQ(i, next[t]++) << "lines of one thread stay in order";
    ++count;
  }
  EXPECT_EQ(count, kThreads * kLines);
}

TEST(BLog, AThreadThatEndsHandsInItsUnfinishedLine) {
  BLog log;
  // No flush is called: the thread's end has to bring the text in, and join waits for it.
  std::thread([&] { log.GetOStream() << "no line end"; }).join();
  EXPECT_STREQ(log.GetString(), "no line end");
}

TEST(BLog, NewLogRestartsOnAFile) {
  const std::string path = ::testing::TempDir() + "blog_newlog.txt";
  {
    // The temporary stream closes at the end of this statement, so the old text is in the file
    // before NewLog empties it.
    std::ofstream(path) << "old content\n";
    BLog log;
    log.GetOStream() << "before" << std::endl;
    log.NewLog(BString(path.c_str()));
    EXPECT_STREQ(log.GetString(), "") << "the log restarts";
    log.GetOStream() << "Log file opened" << std::endl;
    log.GetOStream() << "second" << std::endl;
    // The file is read while the log is still using it, so the additions must already have been
    // flushed to it.
    EXPECT_EQ(FileText(path), "Log file opened\nsecond\n");
    log.Clear();
    log.GetOStream() << "third" << std::endl;
    EXPECT_EQ(FileText(path), "Log file opened\nsecond\nthird\n") << "clearing keeps the file";

    try {
      log.NewLog("/no/such/folder/log.txt");
      ADD_FAILURE() << "no error";
    } catch (const BErr& e) {
      EXPECT_EQ(std::string(e.GetErrorText()),
                "Fatal Error: Cannot open log file /no/such/folder/log.txt");
    }
    EXPECT_STREQ(log.GetString(), "third\n") << "a failed restart changes nothing";
    log.GetOStream() << "fourth" << std::endl;
    // The fourth line arrives in the first file, so the failed call must not close or replace it.
    EXPECT_EQ(FileText(path), "Log file opened\nsecond\nthird\nfourth\n");
  }
  std::remove(path.c_str());
}

}  // namespace
