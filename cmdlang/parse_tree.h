// Values of the command language: number and text leaves, and operator nodes
// over them. Nodes are shared through counted handles (NodeRef) and free
// themselves when the last handle lets go. Operator expressions are kept as
// trees; nothing here evaluates them.
#pragma once

#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

class ParseNode;

// Counted handle on a node; a default-made handle holds none (the null handle).
class NodeRef {
 public:
  NodeRef() = default;
  // A new NumberNode or TextNode, made on the given scanner line.
  explicit NodeRef(uint32_t number, int line = 0);
  explicit NodeRef(std::string_view text, int line = 0);
  explicit NodeRef(ParseNode* node);
  NodeRef(const NodeRef& other);
  NodeRef(NodeRef&& other) noexcept : node_(other.node_) { other.node_ = nullptr; }
  NodeRef& operator=(const NodeRef& other);
  NodeRef& operator=(NodeRef&& other) noexcept;
  ~NodeRef() { release(node_); }

  void reset();
  ParseNode* get() const { return node_; }
  ParseNode* operator->() const { return node_; }
  bool is_null() const { return node_ == nullptr; }

  // Both null, or both present and structurally equal.
  bool operator==(const NodeRef& other) const;

 private:
  friend class UnaryNode;
  friend class BinaryNode;
  static void release(ParseNode* node);
  // Lets go of the node; if that was its last reference it is queued on
  // `dying` instead of deleted, so deep trees are freed without recursion.
  void hand_over(std::vector<ParseNode*>& dying);

  ParseNode* node_ = nullptr;
};

// Kind codes of the node classes.
enum NodeKind : int {
  kNumberNode = 2,
  kBitNotNode = 4,
  kLogNotNode = 5,
  kBitAndNode = 6,
  kLogAndNode = 7,
  kBitOrNode = 8,
  kLogOrNode = 9,
  kBitXorNode = 10,
  kLogXorNode = 11,
  kBitEqNode = 12,
  kLogEqNode = 13,
  kShlNode = 14,
  kShrNode = 15,
  kPlusNode = 16,
  kMinusNode = 17,
  kTextNode = 19,
  kModuloNode = 21,
  kMultiplyNode = 22,
  kDivideNode = 23,
};

class ParseNode {
 public:
  explicit ParseNode(int line) : line_(line) {}
  ParseNode(const ParseNode&) = delete;
  ParseNode& operator=(const ParseNode&) = delete;
  virtual ~ParseNode() = default;

  virtual std::ostream& print(std::ostream& os) const = 0;
  virtual int precedence() const = 0;
  // A NumberNode answers its number, every other kind its kind code.
  virtual int32_t value() const { return kind(); }
  virtual bool equals(const ParseNode* other) const = 0;
  virtual int kind() const = 0;

  int line() const { return line_; }

 private:
  friend class NodeRef;
  virtual void release_operands(std::vector<ParseNode*>&) {}

  int count_ = 0;
  int line_;
};

class NumberNode final : public ParseNode {
 public:
  NumberNode(uint32_t number, int line) : ParseNode(line), number_(number) {}
  // Hexadecimal digits and "\h", the form the scanner reads back; the stream
  // stays in hexadecimal mode.
  std::ostream& print(std::ostream& os) const override;
  int precedence() const override { return 100; }
  int32_t value() const override { return static_cast<int32_t>(number_); }
  bool equals(const ParseNode* other) const override;
  int kind() const override { return kNumberNode; }
  uint32_t number() const { return number_; }

 private:
  uint32_t number_;
};

// An identifier or a quoted string as scanned.
class TextNode final : public ParseNode {
 public:
  TextNode(std::string_view text, int line) : ParseNode(line), text_(text) {}
  std::ostream& print(std::ostream& os) const override { return os << text_; }
  int precedence() const override { return 100; }
  bool equals(const ParseNode* other) const override;
  int kind() const override { return kTextNode; }
  const char* text() const { return text_.c_str(); }

 private:
  std::string text_;
};

class UnaryNode : public ParseNode {
 public:
  UnaryNode(NodeRef operand, int line) : ParseNode(line), operand_(std::move(operand)) {}
  std::ostream& print(std::ostream& os) const override;
  int precedence() const override { return 90; }
  bool equals(const ParseNode* other) const override;
  const NodeRef& operand() const { return operand_; }

 private:
  virtual char sign() const = 0;
  void release_operands(std::vector<ParseNode*>& dying) override { operand_.hand_over(dying); }

  NodeRef operand_;
};

class BitNotNode final : public UnaryNode {
 public:
  using UnaryNode::UnaryNode;
  int kind() const override { return kBitNotNode; }

 private:
  char sign() const override { return '~'; }
};

class LogNotNode final : public UnaryNode {
 public:
  using UnaryNode::UnaryNode;
  int kind() const override { return kLogNotNode; }

 private:
  char sign() const override { return '!'; }
};

class BinaryNode : public ParseNode {
 public:
  BinaryNode(NodeRef left, NodeRef right, int line)
      : ParseNode(line), left_(std::move(left)), right_(std::move(right)) {}
  std::ostream& print(std::ostream& os) const override;
  bool equals(const ParseNode* other) const override;
  virtual std::ostream& symbol(std::ostream& os) const = 0;
  const NodeRef& left() const { return left_; }
  const NodeRef& right() const { return right_; }

 private:
  void release_operands(std::vector<ParseNode*>& dying) override {
    left_.hand_over(dying);
    right_.hand_over(dying);
  }

  NodeRef left_;
  NodeRef right_;
};

// The fifteen operator classes differ only in kind, precedence and symbol.
template <int Kind, int Precedence, const char* Symbol>
class BinaryOpNode final : public BinaryNode {
 public:
  using BinaryNode::BinaryNode;
  int precedence() const override { return Precedence; }
  int kind() const override { return Kind; }
  std::ostream& symbol(std::ostream& os) const override { return os << Symbol; }
};

namespace parse_tree_symbols {
inline constexpr char kBitAnd[] = " & ";
inline constexpr char kLogAnd[] = " && ";
inline constexpr char kBitOr[] = " | ";
inline constexpr char kLogOr[] = " || ";
inline constexpr char kBitXor[] = " ^ ";
inline constexpr char kLogXor[] = " != ";
inline constexpr char kEq[] = " == ";
inline constexpr char kShl[] = " << ";
inline constexpr char kShr[] = " >> ";
inline constexpr char kPlus[] = " + ";
inline constexpr char kMinus[] = " - ";
inline constexpr char kModulo[] = " % ";
inline constexpr char kMultiply[] = " * ";
inline constexpr char kDivide[] = " / ";
}  // namespace parse_tree_symbols

using BitAndNode = BinaryOpNode<kBitAndNode, 55, parse_tree_symbols::kBitAnd>;
using LogAndNode = BinaryOpNode<kLogAndNode, 35, parse_tree_symbols::kLogAnd>;
using BitOrNode = BinaryOpNode<kBitOrNode, 50, parse_tree_symbols::kBitOr>;
using LogOrNode = BinaryOpNode<kLogOrNode, 30, parse_tree_symbols::kLogOr>;
using BitXorNode = BinaryOpNode<kBitXorNode, 52, parse_tree_symbols::kBitXor>;
using LogXorNode = BinaryOpNode<kLogXorNode, 60, parse_tree_symbols::kLogXor>;
using BitEqNode = BinaryOpNode<kBitEqNode, 60, parse_tree_symbols::kEq>;
using LogEqNode = BinaryOpNode<kLogEqNode, 52, parse_tree_symbols::kEq>;
using ShlNode = BinaryOpNode<kShlNode, 70, parse_tree_symbols::kShl>;
using ShrNode = BinaryOpNode<kShrNode, 70, parse_tree_symbols::kShr>;
using PlusNode = BinaryOpNode<kPlusNode, 80, parse_tree_symbols::kPlus>;
using MinusNode = BinaryOpNode<kMinusNode, 80, parse_tree_symbols::kMinus>;
using ModuloNode = BinaryOpNode<kModuloNode, 85, parse_tree_symbols::kModulo>;
using MultiplyNode = BinaryOpNode<kMultiplyNode, 85, parse_tree_symbols::kMultiply>;
using DivideNode = BinaryOpNode<kDivideNode, 85, parse_tree_symbols::kDivide>;
