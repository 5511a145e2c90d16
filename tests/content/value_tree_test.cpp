/*
 * Checks a tree node that owns copies of its children: an out-of-range index returns the node
 * itself, so callers can chain lookups without a null check, and clearing resets the value too.
 */
#include "content/value_tree.h"

#include <gtest/gtest.h>

using namespace kalmira;

TEST(CWezel, SettingsTableLooksUpTheHighestLevel) {
  CWezel<int> root;
  root.Clear();
  root.AddChild(CWezel<int>(16));
  root.AddChild(CWezel<int>(13));
  EXPECT_EQ(root.ChildCount(), 2);
  EXPECT_EQ(root.GetChild(0).Value, 16);
  EXPECT_EQ(root.GetChild(1).Value, 13);
  // Out of range answers the node itself.
  EXPECT_EQ(&root.GetChild(2), &root);
  EXPECT_EQ(root.GetChild(2).Value, 0);
  EXPECT_EQ(&root.GetChild(-1), &root);
  CWezel<int> leaf(5);
  EXPECT_EQ(&leaf.GetChild(0), &leaf);
}

TEST(CWezel, AddChildCopiesTheWholeSubtree) {
  CWezel<int> child(1);
  child.AddChild(CWezel<int>(2));
  CWezel<int> root(0);
  root.AddChild(child);
  child.Value = 99;
  child.GetChild(0).Value = 98;
  // Value, grandchild and child count are all altered after the copy, so sharing at any depth
  // would show below.
  child.AddChild(CWezel<int>(3));
  EXPECT_EQ(root.GetChild(0).Value, 1);
  EXPECT_EQ(root.GetChild(0).ChildCount(), 1);
  EXPECT_EQ(root.GetChild(0).GetChild(0).Value, 2);

  root.Value = 7;
  root.Clear();
  EXPECT_EQ(root.ChildCount(), 0);
  EXPECT_EQ(root.Value, 0);
}
