// The transform columns, alternate shapes and groups against the shapes' geometry.

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <set>
#include <vector>

#include "tests/datagen/shapes_fixture.h"
#include "tools/datagen/shapes/library.h"

namespace kubrant::datagen::shapes {
namespace {

using testing::Shapes;

const Shape& At(int s) { return Shapes().shapes[static_cast<std::size_t>(s)]; }

// Random points of the cell: they lie on no surface, unlike points of a regular grid.
const std::vector<Vec3>& Points() {
  static const std::vector<Vec3> pts = [] {
    std::mt19937 gen(20261220);
    std::uniform_real_distribution<double> u(0.0, 1.0);
    std::vector<Vec3> v;
    for (int i = 0; i < 1500; ++i) v.push_back({u(gen), u(gen), u(gen)});
    return v;
  }();
  return pts;
}

// Points where `image` differs from `source` carried by the cube symmetry o.
int Mismatches(const Solid& source, const Orientation& o, const Solid& image) {
  Orientation back = o.Inverse();
  int n = 0;
  for (const Vec3& p : Points()) n += Inside(image, p) != Inside(source, back.Apply(p));
  return n;
}

int T(int s, int k) { return At(s).transform[static_cast<std::size_t>(k)]; }

TEST(ShapeTransforms, EveryColumnIsTheShapeTheTransformMakes) {
  for (int s = 1; s <= kShapeCount; ++s) {
    for (int k = 1; k <= 9; ++k) {
      int t = T(s, k);
      ASSERT_GE(t, 1) << s << " mode " << k;
      ASSERT_LE(t, kShapeCount) << s << " mode " << k;
      EXPECT_EQ(Mismatches(At(s).solid, ModeOrientation(k), At(t).solid), 0)
          << "shape " << s << " under mode " << k << " is not shape " << t;
    }
  }
}

TEST(ShapeTransforms, TurnsCloseAndMirrorsUndoThemselves) {
  for (int s = 1; s <= kShapeCount; ++s) {
    for (int k : {1, 3, 5}) {
      // Columns 2, 4 and 6 as the loader derives them: column k applied three times.
      int thrice = T(T(T(s, k), k), k);
      EXPECT_EQ(T(thrice, k), s) << "four turns of mode " << k << " from " << s;
      EXPECT_EQ(thrice, T(s, k + 1)) << "opposite turn of mode " << k << " from " << s;
      EXPECT_EQ(T(T(s, k), k + 1), s);
    }
    for (int k : {7, 8, 9}) EXPECT_EQ(T(T(s, k), k), s) << "mirror " << k << " of " << s;
  }
}

TEST(ShapeTransforms, SymmetricShapesStayThemselves) {
  // The cube and the erase silhouette have every symmetry of the cell.
  for (int k = 1; k <= 9; ++k) {
    EXPECT_EQ(T(1, k), 1);
    EXPECT_EQ(T(kEraseShape, k), kEraseShape);
  }
}

TEST(AlternateShapes, AreShapesAndComplementsFillTheCell) {
  for (int s = 1; s <= kShapeCount; ++s) {
    int a = At(s).alternate;
    ASSERT_GE(a, 1) << s;
    ASSERT_LE(a, kShapeCount) << s;
    const Family& f = Shapes().families[static_cast<std::size_t>(At(s).family)];
    if (f.alt == "complement") {
      int overlapOrGap = 0;
      for (const Vec3& p : Points()) overlapOrGap += Inside(At(s).solid, p) == Inside(At(a).solid, p);
      // Curved parts are polygons of slightly different fineness; allow a sliver.
      EXPECT_LE(overlapOrGap, 8) << "shape " << s << " and its complement " << a;
    }
  }
  EXPECT_EQ(At(1).alternate, kEraseShape);
  EXPECT_EQ(At(kEraseShape).alternate, 1);
}

TEST(ShapeGroups, FortyGroupsHoldingEveryShape) {
  const auto& groups = Shapes().groups;
  ASSERT_EQ(groups.size(), static_cast<std::size_t>(kGroupCount));
  ASSERT_FALSE(groups[0].shapes.empty());
  EXPECT_EQ(groups[0].shapes[0], 1);
  std::set<int> seen;
  for (std::size_t g = 0; g < groups.size(); ++g) {
    EXPECT_GE(groups[g].shapes.size(), 1u) << g + 1;
    EXPECT_LE(groups[g].shapes.size(), static_cast<std::size_t>(kMaxGroupSize)) << g + 1;
    std::set<int> inGroup(groups[g].shapes.begin(), groups[g].shapes.end());
    EXPECT_EQ(inGroup.size(), groups[g].shapes.size()) << "a shape twice in group " << g + 1;
    EXPECT_TRUE(inGroup.count(groups[g].icon)) << "group " << g + 1 << " icon";
    for (int s : groups[g].shapes) {
      EXPECT_GE(s, 1);
      EXPECT_LE(s, kShapeCount);
      seen.insert(s);
    }
  }
  EXPECT_EQ(seen.size(), static_cast<std::size_t>(kShapeCount));
}

TEST(ShapeGroups, OrientationsOfOneSolidStayTogether) {
  // The groups where each solid's orientations first appear follow one another, so turning a
  // block never sends the user looking far away for it.
  const auto& groups = Shapes().groups;
  std::map<int, int> firstGroup;
  for (std::size_t g = 0; g < groups.size(); ++g)
    for (int s : groups[g].shapes) firstGroup.emplace(s, static_cast<int>(g));
  std::map<int, std::set<int>> groupsOfFamily;
  for (auto [s, g] : firstGroup) groupsOfFamily[At(s).family].insert(g);
  for (auto& [family, gs] : groupsOfFamily) {
    const std::string& name = Shapes().families[static_cast<std::size_t>(family)].name;
    if (gs.count(0)) gs.erase(0);  // the first group gathers the glyph shapes of several solids
    if (gs.empty()) continue;
    EXPECT_EQ(*gs.rbegin() - *gs.begin() + 1, static_cast<int>(gs.size())) << name;
  }
}

TEST(ShapeGroups, EveryOrbitIsComplete) {
  // Every orientation that the turns and mirrors reach is a shape of the library.
  for (const Family& f : Shapes().families) {
    std::set<std::string> distinct;
    Fingerprint base = PrintOf(f.solid);
    for (const Orientation& o : Orientation::All()) distinct.insert(Oriented(base, o).to_string());
    EXPECT_EQ(distinct.size(), f.orientations.size()) << f.name;
  }
}

}  // namespace
}  // namespace kubrant::datagen::shapes
