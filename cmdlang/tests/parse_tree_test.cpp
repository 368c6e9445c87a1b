/*
 * Tests the expression tree on nodes built by hand, without the parser. The helpers num, text, bin
 * and un make small trees, which are then printed, compared, or released through their NodeRef
 * handles. The printing and equality tables hold functions that build trees rather than finished
 * trees, so each test works on fresh nodes.
 */
#include "cmdlang/parse_tree.h"

#include <gtest/gtest.h>

#include <functional>
#include <sstream>
#include <string>

namespace {

NodeRef num(uint32_t n, int line = 0) { return NodeRef(n, line); }
NodeRef text(const char* t) { return NodeRef(std::string_view(t)); }
// Node selects the operator class. The new node goes straight into a NodeRef, which owns it from
// then on; the operands are moved in, so the caller's handles give up their share.
template <typename Node>
NodeRef bin(NodeRef l, NodeRef r) {
  return NodeRef(new Node(std::move(l), std::move(r), 0));
}
template <typename Node>
NodeRef un(NodeRef operand) {
  return NodeRef(new Node(std::move(operand), 0));
}

std::string printed(const NodeRef& node) {
  std::ostringstream os;
  node->print(os);
  return os.str();
}

struct PrintCase {
  std::function<NodeRef()> make;
  const char* printed;
};

class Printing : public testing::TestWithParam<PrintCase> {};

// A child is bracketed when it binds more weakly than its parent, not when it binds equally. That
// is why 1 - (2 - 3) prints as 1\h - 2\h - 3\h: the printed text does not always show the
// grouping.
TEST_P(Printing, ParenthesesOnlyForLowerPrecedence) {
  EXPECT_EQ(printed(GetParam().make()), GetParam().printed);
}

// Numbers print in hex, so num(16) gives 10\h. LogEqNode and BitEqNode both print as ==, but
// LogEqNode binds more weakly and gets brackets under BitEqNode, not the other way round. An
// absent operand prints as [NULL] and is bracketed even under a unary operator.
INSTANTIATE_TEST_SUITE_P(
    Trees, Printing,
    testing::Values(
        PrintCase{[] { return num(255); }, "ff\\h"}, PrintCase{[] { return num(0); }, "0\\h"},
        PrintCase{[] { return text("Ab c"); }, "Ab c"},
        PrintCase{[] { return bin<PlusNode>(num(1), bin<MultiplyNode>(num(2), num(3))); },
                  "1\\h + 2\\h * 3\\h"},
        PrintCase{[] { return bin<MultiplyNode>(bin<PlusNode>(num(1), num(2)), num(3)); },
                  "(1\\h + 2\\h) * 3\\h"},
        PrintCase{[] { return bin<MinusNode>(num(1), bin<MinusNode>(num(2), num(3))); },
                  "1\\h - 2\\h - 3\\h"},
        PrintCase{[] { return bin<BitEqNode>(bin<LogEqNode>(num(1), num(2)), num(3)); },
                  "(1\\h == 2\\h) == 3\\h"},
        PrintCase{[] { return bin<LogEqNode>(bin<BitEqNode>(num(1), num(2)), num(3)); },
                  "1\\h == 2\\h == 3\\h"},
        PrintCase{[] { return bin<LogAndNode>(bin<LogOrNode>(num(1), num(2)), text("x")); },
                  "(1\\h || 2\\h) && x"},
        PrintCase{[] { return bin<BitXorNode>(bin<LogXorNode>(num(1), num(2)), num(3)); },
                  "1\\h != 2\\h ^ 3\\h"},
        PrintCase{[] { return bin<BitAndNode>(bin<BitOrNode>(num(1), num(2)), num(3)); },
                  "(1\\h | 2\\h) & 3\\h"},
        PrintCase{[] { return bin<ShlNode>(num(1), bin<ShrNode>(num(2), num(3))); },
                  "1\\h << 2\\h >> 3\\h"},
        PrintCase{[] { return bin<DivideNode>(bin<ModuloNode>(num(1), num(2)), num(3)); },
                  "1\\h % 2\\h / 3\\h"},
        PrintCase{[] { return un<BitNotNode>(bin<PlusNode>(num(1), num(2))); }, "~(1\\h + 2\\h)"},
        PrintCase{[] { return un<LogNotNode>(un<BitNotNode>(num(16))); }, "!~10\\h"},
        PrintCase{[] { return un<BitNotNode>(NodeRef()); }, "~([NULL])"},
        PrintCase{[] { return bin<PlusNode>(NodeRef(), num(1)); }, "([NULL]) + 1\\h"}));

// The hex setting stays on the caller's stream after print, so the 255 written next comes out as
// ff.
TEST(ParseTree, NumberPrintLeavesTheStreamInHex) {
  std::ostringstream os;
  num(1)->print(os);
  os << 255;
  EXPECT_EQ(os.str(), "1\\hff");
}

struct EqualsCase {
  std::function<NodeRef()> a;
  std::function<NodeRef()> b;
  bool equal;
};

class Equality : public testing::TestWithParam<EqualsCase> {};

// Both orders are compared, since a comparison that looked at the left node alone could pass one
// way and fail the other.
TEST_P(Equality, IsStructural) {
  EXPECT_EQ(GetParam().a() == GetParam().b(), GetParam().equal);
  EXPECT_EQ(GetParam().b() == GetParam().a(), GetParam().equal) << "symmetric";
}

INSTANTIATE_TEST_SUITE_P(
    Pairs, Equality,
    testing::Values(EqualsCase{[] { return text("abc"); }, [] { return text("ABC"); }, false},
                    EqualsCase{[] { return text("abc"); }, [] { return text("abc"); }, true},
                    EqualsCase{[] { return num(5, 1); }, [] { return num(5, 9); }, true},
                    EqualsCase{[] { return num(5); }, [] { return num(6); }, false},
                    EqualsCase{[] { return num(5); }, [] { return text("5"); }, false},
                    EqualsCase{[] { return bin<LogAndNode>(num(1), num(2)); },
                               [] { return bin<BitAndNode>(num(1), num(2)); }, false},
                    EqualsCase{[] { return bin<BitEqNode>(num(1), num(2)); },
                               [] { return bin<LogEqNode>(num(1), num(2)); }, false},
                    EqualsCase{[] { return bin<PlusNode>(num(1), num(2)); },
                               [] { return bin<PlusNode>(num(1), num(2)); }, true},
                    EqualsCase{[] { return bin<PlusNode>(num(1), num(2)); },
                               [] { return bin<PlusNode>(num(2), num(1)); }, false},
                    EqualsCase{[] { return bin<PlusNode>(num(1), NodeRef()); },
                               [] { return bin<PlusNode>(num(1), num(2)); }, false},
                    EqualsCase{[] { return un<BitNotNode>(num(1)); },
                               [] { return un<LogNotNode>(num(1)); }, false},
                    EqualsCase{[] { return un<BitNotNode>(NodeRef()); },
                               [] { return un<BitNotNode>(NodeRef()); }, true},
                    EqualsCase{[] { return NodeRef(); }, [] { return NodeRef(); }, true},
                    EqualsCase{[] { return NodeRef(); }, [] { return num(0); }, false}));

// value() is signed, so 0xFFFFFFFF comes back as -1; nodes that are not numbers return their kind
// instead.
TEST(ParseTree, ValueIsTheNumberOrTheKind) {
  EXPECT_EQ(num(0xFFFFFFFF)->value(), -1);
  EXPECT_EQ(text("x")->value(), kTextNode);
  EXPECT_EQ(bin<PlusNode>(num(1), num(2))->value(), kPlusNode);
  EXPECT_EQ(un<LogNotNode>(num(1))->value(), kLogNotNode);
}

TEST(ParseTree, NodeKeepsTheLineItWasMadeOn) { EXPECT_EQ(num(1, 42)->line(), 42); }

TEST(NodeRef, CopiesShareAndTheLastReleaseFrees) {
  NodeRef a = num(9);
  NodeRef b = a;
  // After this b is the sole holder, so the reads through b below show that releasing one copy
  // leaves the node alive.
  a.reset();
  EXPECT_TRUE(a.is_null());
  EXPECT_EQ(b->value(), 9);
  b = b;  // self-assignment keeps the node
  EXPECT_EQ(b->value(), 9);
  NodeRef c;
  c = std::move(b);
  EXPECT_TRUE(b.is_null());
  EXPECT_EQ(c->value(), 9);
}

// The tree and the local handle both hold the product node. Releasing the root must drop one share
// of it rather than delete it outright.
TEST(NodeRef, ReleasingTheRootKeepsSubtreesOthersHold) {
  NodeRef shared = bin<MultiplyNode>(num(2), num(3));
  NodeRef root = bin<PlusNode>(num(1), shared);
  root.reset();
  EXPECT_EQ(printed(shared), "2\\h * 3\\h");
}

// The tree is 600000 levels deep. A destructor that called itself for each child would need a
// chain of calls that long and could exhaust the stack.
TEST(NodeRef, DeepTreesAreFreedWithoutRecursion) {
  NodeRef root = num(0);
  // The old root is moved into the new node's left operand before the result is assigned back, so
  // each round adds one level on top.
  for (int i = 0; i < 300000; ++i) root = bin<PlusNode>(std::move(root), num(1));
  for (int i = 0; i < 300000; ++i) root = un<BitNotNode>(std::move(root));
  root.reset();
  EXPECT_TRUE(root.is_null());
}

}  // namespace
