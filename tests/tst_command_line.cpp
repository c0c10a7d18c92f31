// SPDX-FileCopyrightText: 2027 The Tintar developers
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QtTest>
#include <string>
#include <variant>
#include <vector>

#include "window/command_line.h"

using composition::CommandLine;
using composition::ParseCommandLine;

namespace {

// What the command line gives: "status N" for a program that ends at once, else the fields.
QString Outcome(const QByteArrayList& arguments) {
  // Stands for the program's own name, which comes first in argv; the arguments follow it.
  std::vector<std::string> words{"tintar"};
  for (const QByteArray& argument : arguments) {
    words.push_back(argument.toStdString());
  }
  // Filled only once `words` is complete: the pointers lead into its strings, and adding another
  // word could move them.
  std::vector<char*> argv;
  for (std::string& word : words) {
    argv.push_back(word.data());
  }
  // Ends the array as main's argv ends. It is not counted, because the count passed on is that of
  // `words`.
  argv.push_back(nullptr);
  const auto parsed = ParseCommandLine(static_cast<int>(words.size()), argv.data());
  if (const int* status = std::get_if<int>(&parsed)) {
    return QStringLiteral("status %1").arg(*status);
  }
  const CommandLine& line = std::get<CommandLine>(parsed);
  // Options that are off add nothing, so "-d 0" gives "colour '0' decimal". A single arg call
  // fills all the places at once, so a percent sign in a value is not taken for a place.
  return QStringLiteral("colour '%1'%2%3%4")
      .arg(QString::fromStdString(line.colour), line.decimal ? QStringLiteral(" decimal") : "",
           line.print ? QStringLiteral(" print") : "",
           line.display.empty()
               ? QString()
               : QStringLiteral(" display %1").arg(QString::fromStdString(line.display)));
}

}  // namespace

// Compares the parser's result as one line of text, so a row checks the fields it does not expect
// as well as those it does.
class CommandLineTest : public QObject {
  Q_OBJECT

 private slots:
  void parse_data() {
    QTest::addColumn<QByteArrayList>("arguments");
    QTest::addColumn<QString>("outcome");
    // No arguments is not an error: the colour is empty and the program goes on.
    QTest::newRow("nothing: the clipboard's colour") << QByteArrayList{} << "colour ''";
    QTest::newRow("six hex digits") << QByteArrayList{"FF8000"} << "colour 'FF8000'";
    QTest::newRow("lower case") << QByteArrayList{"ff8000"} << "colour 'ff8000'";
    // A bad digit is tried in each pair, since a paste would skip that pair and keep the rest,
    // while here the whole colour is refused.
    QTest::newRow("first pair not hex") << QByteArrayList{"ZZ8000"} << "status 2";
    QTest::newRow("middle pair not hex") << QByteArrayList{"FFZZ00"} << "status 2";
    QTest::newRow("last pair not hex") << QByteArrayList{"FF80ZZ"} << "status 2";
    // Only the second digit of the pair is bad, so a conversion that stops at the first would take
    // 0 and miss it.
    QTest::newRow("last digit not hex") << QByteArrayList{"FF800G"} << "status 2";
    QTest::newRow("five digits") << QByteArrayList{"FF800"} << "status 2";
    QTest::newRow("seven digits") << QByteArrayList{"FF80000"} << "status 2";
    QTest::newRow("with a hash") << QByteArrayList{"#FF8000"} << "status 2";
    // Split because the F's and digits of the colour would otherwise continue the \xBF escape.
    QTest::newRow("byte-order mark first") << QByteArrayList{"\xEF\xBB\xBF"
                                                             "FF8000"}
                                           << "status 2";
    QTest::newRow("two colours") << QByteArrayList{"FF8000", "336699"} << "status 2";
    QTest::newRow("decimal") << QByteArrayList{"--dezimal", "33023"} << "colour '33023' decimal";
    QTest::newRow("decimal, short") << QByteArrayList{"-d", "0"} << "colour '0' decimal";
    QTest::newRow("decimal white")
        << QByteArrayList{"-d", "16777215"} << "colour '16777215' decimal";
    QTest::newRow("decimal past white") << QByteArrayList{"-d", "16777216"} << "status 2";
    QTest::newRow("decimal given hex") << QByteArrayList{"-d", "FF8000"} << "status 2";
    // Without -d the text is read as hex, and five digits are too few.
    QTest::newRow("hex given a number") << QByteArrayList{"33023"} << "status 2";
    QTest::newRow("print") << QByteArrayList{"--print", "FF8000"} << "colour 'FF8000' print";
    QTest::newRow("Qt's display") << QByteArrayList{"-display", ":5"} << "colour '' display :5";
    // The option takes its value with it: "Fusion" must not be left over and read as a colour.
    QTest::newRow("Qt's style passes") << QByteArrayList{"-style", "Fusion"} << "colour ''";
    QTest::newRow("Qt's option without its value") << QByteArrayList{"-display"} << "status 2";
    QTest::newRow("unknown option") << QByteArrayList{"--farbe"} << "status 2";
  }
  void parse() {
    QFETCH(QByteArrayList, arguments);
    QFETCH(QString, outcome);
    QCOMPARE(Outcome(arguments), outcome);
  }
};

QTEST_APPLESS_MAIN(CommandLineTest)
#include "tst_command_line.moc"
