// The live frontends' pointer: clicks faster than the program's reads are never lost, the click
// that takes the pointer is not the program's, and motion is counted in whole mickeys with the
// fractions carried on.

#include "kubrant/toolkit/platform/frontends/host_pointer.h"

#include <gtest/gtest.h>

namespace kubrant::platform {
namespace {

TEST(HostPointerTest, AClickBetweenTwoReadsStaysDownUntilTheProgramHasReadIt) {
  HostPointer pointer;
  Mouse mouse;
  pointer.Grab();
  pointer.Button(1, true, mouse, 0);
  pointer.Button(1, false, mouse, 5);  // up before any read
  EXPECT_EQ(mouse.buttons, 1);
  pointer.ApplyHeldReleases(mouse, 10);
  EXPECT_EQ(mouse.buttons, 1);
  mouse.reportedButtons = 1;  // the program has read it
  pointer.ApplyHeldReleases(mouse, 11);
  EXPECT_EQ(mouse.buttons, 0);

  // Unread for too long, it is let go all the same.
  pointer.Button(2, true, mouse, 100);
  mouse.reportedButtons = 0;
  pointer.Button(2, false, mouse, 101);
  pointer.ApplyHeldReleases(mouse, 101 + HostPointer::kUnreadClickHoldMs - 1);
  EXPECT_EQ(mouse.buttons, 2);
  pointer.ApplyHeldReleases(mouse, 101 + HostPointer::kUnreadClickHoldMs);
  EXPECT_EQ(mouse.buttons, 0);
}

TEST(HostPointerTest, OnlyTheProgramsPointerCountsAndTheTakingClickIsTheHosts) {
  HostPointer pointer;
  Mouse mouse;
  pointer.Button(1, true, mouse, 0);
  pointer.Move(40, 40, mouse);
  EXPECT_EQ(mouse.buttons, 0);
  EXPECT_FALSE(mouse.HasMotion());

  pointer.Grab(1);                      // taken by a left click
  pointer.Button(1, false, mouse, 1);  // whose release is passed over
  pointer.Button(4, true, mouse, 2);
  EXPECT_EQ(mouse.buttons, 4);
  pointer.Release(mouse);
  EXPECT_EQ(mouse.buttons, 0);
  pointer.Button(4, false, mouse, 3);
  EXPECT_EQ(mouse.buttons, 0);
}

TEST(HostPointerTest, MotionIsWholeMickeysWithTheFractionsCarried) {
  HostPointer pointer;
  Mouse mouse;
  pointer.Grab();
  pointer.Move(3, -3, mouse);  // 1.5 mickeys each way
  EXPECT_EQ(mouse.pendingDx, 1);
  EXPECT_EQ(mouse.pendingDy, -1);
  pointer.Move(1, -1, mouse);  // the halves make one more
  EXPECT_EQ(mouse.pendingDx, 2);
  EXPECT_EQ(mouse.pendingDy, -2);
  pointer.Grab();  // taken again: nothing carried from before
  pointer.Move(1, 0, mouse);
  EXPECT_EQ(mouse.pendingDx, 2);
}

}  // namespace
}  // namespace kubrant::platform
