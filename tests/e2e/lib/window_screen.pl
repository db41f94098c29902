#!/usr/bin/perl
# Reads the course's screen back from a screenshot of its window (a binary
# PPM of the 720 x 400 picture at a whole scale), with the glyphs of the
# console-cyrillic font file itself, so that what the window shows is
# checked against the font and the palette independently of the program.
#
#   window_screen.pl text  <shot.ppm>                 the 25 rows as UTF-8
#   window_screen.pl find  <shot.ppm> <text>          the row and column where text
#                                                     shows first (exit 1: nowhere)
#   window_screen.pl pixel <shot.ppm> <col> <row> <x> <y>
#                                                     RRGGBB of pixel (x, y) of a cell
#   window_screen.pl raw   <shot.ppm> <x> <y>         RRGGBB of pixel (x, y) of the
#                                                     screenshot itself (any size)
#   window_screen.pl join  <shot.ppm> <row> <from> <to>
#                                                     checks that the lines of the
#                                                     cells from..to run on without gaps
#                                                     through every ninth column
#
# A cell is read as the glyph whose pixels are all of one colour and whose
# other pixels all of another (the ninth column as the font's rule says);
# glyphs of the same bitmap (Latin A and Cyrillic А) read alike, so texts are
# compared in that one form. A cell that matches no glyph reads as "?".
use strict;
use warnings;
use Encode qw(decode encode);

my $FONT = $ENV{NIMBO_FONT} // "/usr/share/console-cyrillic/866_8x16.psf";
my ($mode, $file, @args) = @ARGV;
die "usage: see the head of $0\n" unless $mode && $file;

# ---- the font ----
open(my $f, "<:raw", $FONT) or die "cannot read $FONT\n";
local $/;
my $psf = <$f>;
close $f;
die "$FONT: not an 8x16 PSF1 font\n" unless substr($psf, 0, 2) eq "\x36\x04" && ord(substr($psf, 3, 1)) == 16;
sub glyph { return substr($psf, 4 + $_[0] * 16, 16); }
my (%byBitmap, @canon);
for my $ch (reverse 0 .. 255) { $byBitmap{glyph($ch)} = $ch; }
$byBitmap{"\0" x 16} = 32;
for my $ch (0 .. 255) { $canon[$ch] = $byBitmap{glyph($ch)}; }

# ---- the picture ----
open(my $p, "<:raw", $file) or die "cannot read $file\n";
my $ppm = <$p>;
close $p;
$ppm =~ s/^P6\s+(\d+)\s+(\d+)\s+255\s//s or die "$file: not a binary PPM\n";
my ($W, $H) = ($1, $2);
if ($mode eq "raw") {
  my ($x, $y) = @args;
  die "$x,$y is outside the $W x $H screenshot\n" unless $x < $W && $y < $H;
  print unpack("H6", substr($ppm, ($y * $W + $x) * 3, 3)), "\n";
  exit 0;
}
my $S = int($W / 720);
die "$file: $W x $H is no whole scale of 720 x 400\n" unless $S >= 1 && $W == 720 * $S && $H == 400 * $S;

# Colour of picture pixel (x, y), read at the middle of its scaled block.
sub px {
  my ($x, $y) = @_;
  my $at = (($y * $S + int($S / 2)) * $W + $x * $S + int($S / 2)) * 3;
  return unpack("H6", substr($ppm, $at, 3));
}
sub cellpx { my ($c, $r, $x, $y) = @_; return px(($c - 1) * 9 + $x, ($r - 1) * 16 + $y); }

# The byte a cell shows, and its lit and unlit colours.
sub read_cell {
  my ($c, $r) = @_;
  my %count;
  for my $y (0 .. 15) { for my $x (0 .. 8) { $count{cellpx($c, $r, $x, $y)}++; } }
  my @colours = sort { $count{$b} <=> $count{$a} } keys %count;
  return (32, undef, $colours[0]) if @colours == 1;
  return (ord("?"), undef, undef) if @colours > 2;
  for my $pair ([$colours[1], $colours[0]], [$colours[0], $colours[1]]) {
    my ($lit, $unlit) = @$pair;
    my $bits = "";
    for my $y (0 .. 15) {
      my $v = 0;
      for my $x (0 .. 7) { $v |= 0x80 >> $x if cellpx($c, $r, $x, $y) eq $lit; }
      $bits .= chr($v);
    }
    my $ch = $byBitmap{$bits};
    next unless defined $ch;
    my $ok = 1;
    for my $y (0 .. 15) {
      my $ninthLit = $ch >= 0xC0 && $ch <= 0xDF && (ord(substr($bits, $y, 1)) & 1);
      $ok = 0 if cellpx($c, $r, 8, $y) ne ($ninthLit ? $lit : $unlit);
    }
    return ($ch, $lit, $unlit) if $ok;
  }
  return (ord("?"), undef, undef);
}

sub row_bytes {
  my ($r) = @_;
  return join("", map { chr((read_cell($_, $r))[0]) } 1 .. 80);
}
sub to_utf8 { return encode("UTF-8", decode("cp866", $_[0])); }
sub canonical { return join("", map { chr($canon[ord($_)]) } split //, $_[0]); }

if ($mode eq "text") {
  print to_utf8(row_bytes($_)), "\n" for 1 .. 25;
} elsif ($mode eq "find") {
  my $want = canonical(encode("cp866", decode("UTF-8", $args[0])));
  for my $r (1 .. 25) {
    my $at = index(row_bytes($r), $want);
    if ($at >= 0) { print "$r ", $at + 1, "\n"; exit 0; }
  }
  exit 1;
} elsif ($mode eq "pixel") {
  print cellpx(@args), "\n";
} elsif ($mode eq "join") {
  my ($r, $from, $to) = @args;
  for my $c ($from .. $to) {
    my ($ch, $lit) = read_cell($c, $r);
    die sprintf("cell %d,%d shows %02X, no line-drawing character\n", $c, $r, $ch)
      unless $ch >= 0xC0 && $ch <= 0xDF && defined $lit;
    my $bits = glyph($ch);
    for my $y (0 .. 15) {
      next unless ord(substr($bits, $y, 1)) & 1;  # the line reaches the cell's right edge
      for my $x (7, 8) {
        die "cell $c,$r line $y: gap at x $x\n" unless cellpx($c, $r, $x, $y) eq $lit;
      }
      die "cell $c,$r line $y: the next cell does not go on\n"
        unless $c == 80 || cellpx($c + 1, $r, 0, $y) eq $lit;
    }
  }
  print "ok\n";
} else {
  die "unknown mode $mode\n";
}
