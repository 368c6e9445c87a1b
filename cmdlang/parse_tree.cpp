#include "cmdlang/parse_tree.h"

NodeRef::NodeRef(uint32_t number, int line) : NodeRef(new NumberNode(number, line)) {}

NodeRef::NodeRef(std::string_view text, int line) : NodeRef(new TextNode(text, line)) {}

NodeRef::NodeRef(ParseNode* node) : node_(node) {
  if (node_ != nullptr) ++node_->count_;
}

NodeRef::NodeRef(const NodeRef& other) : NodeRef(other.node_) {}

NodeRef& NodeRef::operator=(const NodeRef& other) {
  // Take the new reference first: assigning a handle its own node keeps it.
  if (other.node_ != nullptr) ++other.node_->count_;
  release(node_);
  node_ = other.node_;
  return *this;
}

NodeRef& NodeRef::operator=(NodeRef&& other) noexcept {
  if (this != &other) {
    release(node_);
    node_ = other.node_;
    other.node_ = nullptr;
  }
  return *this;
}

void NodeRef::reset() {
  release(node_);
  node_ = nullptr;
}

bool NodeRef::operator==(const NodeRef& other) const {
  if (node_ == nullptr || other.node_ == nullptr) return node_ == other.node_;
  return node_->equals(other.node_);
}

void NodeRef::release(ParseNode* node) {
  if (node == nullptr || --node->count_ > 0) return;
  // A chain such as 1+1+...+1 from a long command string is as deep as it is
  // long; freeing it from a work list keeps the call stack flat.
  std::vector<ParseNode*> dying;
  for (;;) {
    node->release_operands(dying);
    delete node;
    if (dying.empty()) return;
    node = dying.back();
    dying.pop_back();
  }
}

void NodeRef::hand_over(std::vector<ParseNode*>& dying) {
  if (node_ != nullptr && --node_->count_ <= 0) dying.push_back(node_);
  node_ = nullptr;
}

namespace {

// An operand of lower precedence than its operator goes in parentheses; an
// absent one shows as "([NULL])".
void print_operand(std::ostream& os, const NodeRef& operand, int precedence) {
  if (operand.is_null()) {
    os << "([NULL])";
  } else if (operand->precedence() < precedence) {
    os << '(';
    operand->print(os);
    os << ')';
  } else {
    operand->print(os);
  }
}

}  // namespace

std::ostream& NumberNode::print(std::ostream& os) const {
  return os << std::hex << number_ << "\\h";
}

bool NumberNode::equals(const ParseNode* other) const {
  return other != nullptr && other->kind() == kNumberNode &&
         static_cast<const NumberNode*>(other)->number_ == number_;
}

bool TextNode::equals(const ParseNode* other) const {
  return other != nullptr && other->kind() == kTextNode &&
         static_cast<const TextNode*>(other)->text_ == text_;
}

std::ostream& UnaryNode::print(std::ostream& os) const {
  os << sign();
  print_operand(os, operand_, precedence());
  return os;
}

bool UnaryNode::equals(const ParseNode* other) const {
  return other != nullptr && other->kind() == kind() &&
         static_cast<const UnaryNode*>(other)->operand_ == operand_;
}

std::ostream& BinaryNode::print(std::ostream& os) const {
  print_operand(os, left_, precedence());
  symbol(os);
  print_operand(os, right_, precedence());
  return os;
}

bool BinaryNode::equals(const ParseNode* other) const {
  if (other == nullptr || other->kind() != kind()) return false;
  const auto* o = static_cast<const BinaryNode*>(other);
  return o->left_ == left_ && o->right_ == right_;
}
