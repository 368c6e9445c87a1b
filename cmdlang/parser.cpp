/*
 * Turns one command string into a list of commands with their attributes. cmd_parse resets the
 * scanner and the per-parse state, lets a Grammar object pull tokens from the scanner, then scans
 * whatever input is left and builds the error text from the message the scanner holds. Grammar
 * writes straight into the owner's command list: a command is appended as soon as its name is
 * read, and its arguments are then attached to the list's tail, so that order matters. Syntax,
 * lexical and file errors share the scanner's single message, where the last one recorded wins. A
 * syntax error or stack overflow unwinds by throwing Stop, while the other errors let parsing go
 * on.
 */
#include "cmdlang/parser.h"

#include <cstring>
#include <memory>

#include "cmdlang/hex_loader.h"

namespace {

using enum Scanner::Token;

constexpr const char* kParseError = "parse error";
constexpr const char* kStackOverflow = "parser stack overflow";
// The text is placed unchanged between "ERROR: " and " in line: ", so its leading blank and line
// break show up inside the final message.
constexpr const char* kBufferSizeExceeded = " Buffer size exceeded.\n";
constexpr const char* kCannotOpenFile = "Cannot open file, sorry.\n";

// Binding level of a binary operator token, 0 for any other token.
int binary_level(int token) {
  // A higher level binds tighter. In 1 + 2 * 3 the * (9) beats the waiting + (8), so 2 * 3 is
  // built first; in 1 * 2 + 3 the + is lower and the product is built before it is shifted.
  switch (token) {
    case OP_LOG_OR:
      return 1;
    case OP_LOG_AND:
      return 2;
    case OP_BIT_OR:
      return 3;
    case OP_BIT_XOR:
      return 4;
    case OP_BIT_AND:
      return 5;
    case OP_LOG_EQ:
    case OP_BIT_EQ:
    // The words NEQ and XOR and the sign $ all arrive as this token, which puts them beside the
    // equalities and above & (5), whereas ^ and != sit at level 4.
    case OP_LOG_XOR:
      return 6;
    case OP_SHL:
    case OP_SHR:
      return 7;
    case OP_PLUS:
    case OP_MINUS:
      return 8;
    case OP_MODULO:
    case OP_MULTIPLY:
    case OP_DIVIDE:
      return 9;
    default:
      return 0;
  }
}

// Returns a raw owning pointer, which expr wraps in a NodeRef at once. The operand handles are
// moved into the node, so the caller's copies are spent.
ParseNode* binary_node(int token, NodeRef left, NodeRef right, int line) {
  switch (token) {
    case OP_BIT_AND:
      return new BitAndNode(std::move(left), std::move(right), line);
    case OP_LOG_AND:
      return new LogAndNode(std::move(left), std::move(right), line);
    case OP_BIT_OR:
      return new BitOrNode(std::move(left), std::move(right), line);
    case OP_LOG_OR:
      return new LogOrNode(std::move(left), std::move(right), line);
    case OP_BIT_XOR:
      return new BitXorNode(std::move(left), std::move(right), line);
    case OP_LOG_XOR:
      return new LogXorNode(std::move(left), std::move(right), line);
    case OP_BIT_EQ:
      return new BitEqNode(std::move(left), std::move(right), line);
    case OP_LOG_EQ:
      return new LogEqNode(std::move(left), std::move(right), line);
    case OP_SHL:
      return new ShlNode(std::move(left), std::move(right), line);
    case OP_SHR:
      return new ShrNode(std::move(left), std::move(right), line);
    case OP_MODULO:
      return new ModuloNode(std::move(left), std::move(right), line);
    case OP_MULTIPLY:
      return new MultiplyNode(std::move(left), std::move(right), line);
    case OP_DIVIDE:
      return new DivideNode(std::move(left), std::move(right), line);
    case OP_PLUS:
      return new PlusNode(std::move(left), std::move(right), line);
    default:
      // OP_MINUS is the one token with a binding level that has no case above. A new operator
      // added to binary_level needs its own case here, or it would be built as a subtraction.
      return new MinusNode(std::move(left), std::move(right), line);
  }
}

bool is_keyword_command(int token) {
  return token == K_BINTRANS || token == K_SETPROP || token == K_LOADVRN || token == K_STARTLOG;
}

// Copies count bytes into a block of size + 1, so count must not exceed size. The byte list
// {1,2,3} gets a block of 131073 bytes with 3 of them filled, while file data gets a block of its
// exact size plus the NUL.
std::unique_ptr<char[]> data_block(const char* bytes, size_t count, size_t size) {
  auto block = std::make_unique<char[]>(size + 1);  // zeroed, NUL beyond the data
  // An empty vector may hand over a null data pointer, which memcpy must not receive even for zero
  // bytes.
  if (count > 0) std::memcpy(block.get(), bytes, count);
  return block;
}

// Thrown to leave the nested rule methods in one go; run catches it and returns the code. A
// message is recorded before each throw.
struct Stop {
  int code;
};

// Hand-written shift-reduce parser for the grammar of the command language.
// It reads a lookahead token only where the table-driven parser would, so
// messages and their lines come out the same, and it counts the entries of
// that parser's stack so that overly deep nesting is refused at the same
// point.
class Grammar {
 public:
  Grammar(Scanner& scanner, CommandList& list, std::vector<char>& staging)
      : scanner_(scanner), list_(list), staging_(staging) {}

  int run() {
    try {
      onestring();
      for (;;) {
        // The first command leaves the start state plus one symbol, which is 2. After a ';' and
        // another command the depth is 4, and the whole list folds back into one entry, so a long
        // command sequence never adds depth.
        depth_ = 2;  // stringlist
        const int token = peek();
        if (token == END) return 0;
        // Catches what follows a closing parenthesis, as in "f() g", because opt_args returns
        // after ')' without looking at the next token.
        if (token != ';') syntax_error();
        shift();
        onestring();
      }
    } catch (const Stop& stop) {
      return stop.code;
    }
  }

 private:
  static constexpr int kExpr = -1;  // expression entry of the operator stack

  struct Entry {
    int symbol;
    NodeRef node;
  };

  int peek() {
    // Negative means that no token is held; 0 cannot serve for that because it is END. The value
    // is copied along with the code since the next scan replaces the scanner's own.
    if (lookahead_ < 0) {
      lookahead_ = scanner_.yy_str_lex();
      lookahead_value_ = scanner_.yy_str_lval();
    }
    return lookahead_;
  }

  // Consumes the lookahead and returns its value, which is the null handle for operators and
  // punctuation. The next token is not scanned here but at the next peek, which keeps the
  // scanner's line number where messages expect it.
  NodeRef shift() {
    peek();
    lookahead_ = -1;
    push();
    return std::move(lookahead_value_);
  }

  void push() {
    // A depth of exactly 10000 is still accepted; the entry that would make it 10001 is refused.
    if (++depth_ > CommandParser::kMaxStackDepth) {
      scanner_.yy_str_error(kStackOverflow);
      throw Stop{2};
    }
  }

  // Replaces the symbols above `base` by the rule's left side.
  void reduce_to(int base) {
    // The base is the depth on entry to the rule, so each finished rule counts as one entry
    // however many symbols it consumed. The push can itself hit the limit, even for a rule that
    // consumed nothing.
    depth_ = base;
    push();
  }

  [[noreturn]] void syntax_error() {
    scanner_.yy_str_error(kParseError);
    throw Stop{1};
  }

  // Attaches to the command appended last, so a command must already be in the list. The length is
  // the byte count for data, -1 for an output file name and 0 when there is no data.
  void add(NodeRef name, NodeRef value, std::unique_ptr<char[]> data = nullptr, int length = 0) {
    list_.tail->AddAttr(std::move(name), std::move(value), std::move(data), length);
  }

  void onestring() {
    const int base = depth_;
    const int token = peek();
    if (token == ID) {
      // Must come before opt_args, whose arguments are attached to the list's tail.
      list_.Append(shift());
      push();  // the empty marker after the name
      opt_args();
    } else if (is_keyword_command(token)) {
      // The keywords run nothing; as a command of their own they meet the
      // entry point's unknown-function answer instead of passing silently.
      list_.Append(NodeRef(scanner_.yy_str_text(), scanner_.yy_str_lineno()));
      shift();
      // An empty command is allowed, so "a;;b;" yields just the commands a and b.
      opt_args();
    } else if (token != ';' && token != END) {
      syntax_error();
    }
    reduce_to(base);
  }

  void opt_args() {
    const int base = depth_;
    int token = peek();
    if (token == '(') {
      shift();
      // "f()" adds no attribute at all, while "f(,)" adds two empty ones: the first is found
      // before the comma and the second before the closing parenthesis.
      if (peek() == ')') {
        shift();
      } else {
        arg(true);
        // The open parenthesis stays on the stack below the argument list, hence base + 1.
        reduce_to(base + 1);  // arg_list
        while ((token = peek()) == ',') {
          shift();
          arg(true);
          reduce_to(base + 1);
        }
        if (token != ')') syntax_error();
        shift();
      }
    } else if (token == ID) {
      // Blank-separated arguments; never an empty one here.
      do {
        arg(false);
        reduce_to(base);  // arg_seq
      } while ((token = peek()) == ID);
      if (token != ';' && token != END) syntax_error();
    } else if (token != ';' && token != END) {
      syntax_error();
    }
    reduce_to(base);
  }

  void arg(bool in_parentheses) {
    const int base = depth_;
    int token = peek();
    if (token != ID) {
      if (!in_parentheses || (token != ',' && token != ')')) syntax_error();
      reduce_to(base);
      // An empty argument still becomes an attribute, with neither name nor value, so it keeps its
      // position in the argument list.
      add(NodeRef(), NodeRef());
      return;
    }
    NodeRef name = shift();
    switch (peek()) {
      case OP_ASSIGN:
        shift();
        token = peek();
        // A string or identifier is the whole value and never starts an expression. In "a=b+1" the
        // value ends after b, and the + is then a syntax error.
        if (token == STRING || token == ID) {
          NodeRef value = shift();
          reduce_to(base);
          add(std::move(name), std::move(value));
        } else if (token == '{') {
          shift();
          byte_list();
          reduce_to(base);
          add(std::move(name), NodeRef(),
              data_block(staging_.data(), staging_.size(), CommandParser::kByteListSize),
              static_cast<int>(staging_.size()));
          // The bytes were copied into the data block above; without this the next byte list of
          // the same command string would begin with them.
          staging_.clear();
        } else {
          NodeRef value = expr();
          reduce_to(base);
          add(std::move(name), std::move(value));
        }
        break;
      case OP_INPUT: {
        const NodeRef file = file_name();
        reduce_to(base);
        input_file(std::move(name), file);
        break;
      }
      case OP_OUTPUT: {
        const NodeRef file = file_name();
        reduce_to(base);
        const char* text = static_cast<const TextNode*>(file.get())->text();
        const size_t size = std::strlen(text);
        // The block holds the file name itself, and the length -1 tells it apart from real data,
        // whose length is 0 or more.
        add(std::move(name), NodeRef(), data_block(text, size, size), -1);
        break;
      }
      default:
        reduce_to(base);
        add(std::move(name), NodeRef());
    }
  }

  // The caller has only peeked at < or >, so the first shift consumes that sign. The name must be
  // a quoted string; a bare identifier is refused.
  NodeRef file_name() {
    shift();
    if (peek() != STRING) syntax_error();
    return shift();
  }

  // A file that cannot be opened records a message but does not stop the parse. In that case, and
  // for an empty file, the parameter is not added to the command.
  void input_file(NodeRef name, const NodeRef& file) {
    std::vector<char> bytes;
    switch (load_hex_file(static_cast<const TextNode*>(file.get())->text(), bytes)) {
      case HexFile::kCannotOpen:
        scanner_.yy_str_error(kCannotOpenFile);
        break;
      case HexFile::kEmpty:
        break;
      case HexFile::kRead:
        add(std::move(name), NodeRef(), data_block(bytes.data(), bytes.size(), bytes.size()),
            static_cast<int>(bytes.size()));
        break;
    }
  }

  // After '{': NUMBER values separated by commas; the list may begin with a
  // comma but not end with one.
  void byte_list() {
    const int base = depth_;
    int token = peek();
    if (token == NUMBER) {
      stage(shift());
      reduce_to(base);
    } else if (token == '}' || token == ',') {
      // Covers both {} and a leading comma, so {,1} gives the single byte 1. The loop below then
      // handles the comma as usual.
      push();  // the empty list
    } else {
      syntax_error();
    }
    while ((token = peek()) == ',') {
      shift();
      if (peek() != NUMBER) syntax_error();
      stage(shift());
      reduce_to(base);
    }
    if (token != '}') syntax_error();
    shift();
  }

  void stage(const NodeRef& number) {
    // Values beyond 131072 are dropped and parsing continues, but the recorded message still makes
    // cmd_parse report an error.
    if (staging_.size() >= static_cast<size_t>(CommandParser::kByteListSize)) {
      scanner_.yy_str_error(kBufferSizeExceeded);
      return;
    }
    // Only the low 8 bits are kept, so 258 is stored as 2.
    staging_.push_back(static_cast<char>(static_cast<const NumberNode*>(number.get())->number()));
  }

  // Operator-precedence parse over an explicit stack that mirrors the
  // parser stack, so nesting depth costs no recursion.
  NodeRef expr() {
    const int base = depth_;
    std::vector<Entry>& stack = expr_stack_;
    stack.clear();
    auto symbol_below_top = [&stack] {
      // END stands for "nothing below"; it is neither a parenthesis nor an operator, so the
      // reduction loops stop on it.
      return stack.size() >= 2 ? stack[stack.size() - 2].symbol : END;
    };
    for (;;) {
      int token = peek();
      while (token == '(' || token == OP_BIT_NOT || token == OP_LOG_NOT) {
        shift();
        stack.push_back({token, NodeRef()});
        token = peek();
      }
      if (token != NUMBER) syntax_error();
      stack.push_back({kExpr, shift()});
      for (;;) {
        // Prefix operators bind tighter than every binary operator.
        for (int below; (below = symbol_below_top()) == OP_BIT_NOT || below == OP_LOG_NOT;) {
          NodeRef operand = std::move(stack.back().node);
          stack.pop_back();
          const int line = scanner_.yy_str_lineno();
          ParseNode* node = below == OP_BIT_NOT
                                ? static_cast<ParseNode*>(new BitNotNode(std::move(operand), line))
                                : new LogNotNode(std::move(operand), line);
          stack.back() = {kExpr, NodeRef(node)};
        }
        token = peek();
        // Left-associative: equal binding reduces before the next operator.
        for (int below; binary_level(below = symbol_below_top()) > 0 &&
                        binary_level(token) <= binary_level(below);) {
          NodeRef right = std::move(stack.back().node);
          stack.pop_back();
          stack.pop_back();
          stack.back() = {kExpr, NodeRef(binary_node(below, std::move(stack.back().node),
                                                     std::move(right), scanner_.yy_str_lineno()))};
        }
        // The reductions above bypass reduce_to, so the depth is recomputed from the stack, one
        // entry per element.
        depth_ = base + static_cast<int>(stack.size());
        // A ')' closes a group only when a '(' of this expression lies directly below. Otherwise
        // it belongs to the argument list and is left for opt_args. After closing, the loop runs
        // again because the group may itself be the operand of a waiting operator.
        if (token != ')' || symbol_below_top() != '(') break;
        shift();
        NodeRef inner = std::move(stack.back().node);
        stack.pop_back();
        stack.back() = {kExpr, std::move(inner)};
        depth_ = base + static_cast<int>(stack.size());
      }
      if (binary_level(token) > 0) {
        shift();
        stack.push_back({token, NodeRef()});
        continue;
      }
      // Anything still below the value here is an unclosed parenthesis, as in "a=(1+2;".
      if (stack.size() != 1) syntax_error();
      NodeRef result = std::move(stack.back().node);
      stack.clear();
      return result;
    }
  }

  Scanner& scanner_;
  CommandList& list_;
  std::vector<char>& staging_;
  int lookahead_ = -1;
  NodeRef lookahead_value_;
  int depth_ = 1;  // the start state
  std::vector<Entry> expr_stack_;
};

}  // namespace

int CommandParser::yy_str_parse() { return Grammar(scanner_, list_, staging_).run(); }

const char* CommandParser::cmd_parse(const char* text, CommandList** list) {
  scanner_.start(text);
  error_text_.clear();
  // A parse that stopped inside a byte list leaves its bytes behind, so they are cleared before
  // the next one starts.
  staging_.clear();
  yy_str_parse();
  // Read the rest so that lexical errors there count too.
  while (scanner_.yy_str_lex() != END) {
  }
  if (list != nullptr) *list = &list_;
  // The recorded message decides the outcome, not the parser's return code, since lexical and file
  // errors do not stop the parse. A lexical error in the unread rest replaces an earlier syntax
  // error.
  if (scanner_.message() == nullptr) return nullptr;
  error_text_ = std::string("ERROR: ") + scanner_.message() +
                " in line: " + std::to_string(scanner_.message_line()) + "\n";
  return error_text_.c_str();
}
