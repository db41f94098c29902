#!/usr/bin/perl
# Checks a screenshot of the course's window (a binary PPM) against how the
# picture must be scaled, with its own arithmetic:
#
#   picture_check.pl columns <shot.ppm> <n>
#       every pixel row repeats each pixel n times across (columns kept
#       sharp: nothing blended sideways)
#   picture_check.pl shrunk <full.ppm> <shot.ppm> <x> <y> <w> <h>
#       the w x h rectangle at (x, y) of shot is full (the picture at scale 1)
#       shrunk by area: each pixel the average of the pixels under it,
#       weighted by how much of each it covers (to within 1 in 255)
#
# Exit 0 when it holds; else 1, with the first place where it does not.
use strict;
use warnings;

sub read_ppm {
  my ($file) = @_;
  open(my $f, "<:raw", $file) or die "cannot read $file\n";
  local $/;
  my $data = <$f>;
  close $f;
  $data =~ s/\AP6\s+(\d+)\s+(\d+)\s+255\s//s or die "$file: not a binary PPM\n";
  return ($1, $2, $data);
}

sub rgb { my ($d, $w, $x, $y) = @_; return unpack("C3", substr($$d, 3 * ($y * $w + $x), 3)); }

# What new pixel o of a side of length to takes from the old side of
# length from: [first old pixel, weights...], the weights summing to 1.
sub shares {
  my ($from, $to) = @_;
  my @all;
  for my $o (0 .. $to - 1) {
    my ($lo, $hi) = ($o * $from / $to, ($o + 1) * $from / $to);
    my @w;
    my $first = int($lo);
    for (my $i = $first; $i < $hi; ++$i) {
      my $a = $i > $lo ? $i : $lo;
      my $b = $i + 1 < $hi ? $i + 1 : $hi;
      push @w, ($b - $a) * $to / $from;
    }
    push @all, [$first, @w];
  }
  return @all;
}

my ($mode, @args) = @ARGV;
die "usage: see the head of $0\n" unless $mode;

if ($mode eq "columns") {
  my ($file, $n) = @args;
  my ($w, $h, $d) = read_ppm($file);
  for my $y (0 .. $h - 1) {
    my $row = substr($d, 3 * $y * $w, 3 * $w);
    for (my $x = 0; $x + $n <= $w; $x += $n) {
      my $first = substr($row, 3 * $x, 3);
      for my $k (1 .. $n - 1) {
        next if substr($row, 3 * ($x + $k), 3) eq $first;
        printf "pixel (%d, %d) is %02x%02x%02x beside %02x%02x%02x\n", $x + $k, $y,
          unpack("C3", substr($row, 3 * ($x + $k), 3)), unpack("C3", $first);
        exit 1;
      }
    }
  }
  exit 0;
}

if ($mode eq "shrunk") {
  my ($fullFile, $shotFile, $x0, $y0, $w, $h) = @args;
  my ($fw, $fh, $full) = read_ppm($fullFile);
  my ($sw, $sh, $shot) = read_ppm($shotFile);
  die "$fullFile: $fw x $fh is not the picture at scale 1\n" unless $fw == 720 && $fh == 400;
  die "$shotFile: the rectangle does not fit\n" unless $x0 + $w <= $sw && $y0 + $h <= $sh;
  my @across = shares(720, $w);
  my @down = shares(400, $h);
  # Across first, every row of the picture to the new width.
  my @rows;
  for my $y (0 .. 399) {
    for my $x (0 .. $w - 1) {
      my ($first, @wt) = @{$across[$x]};
      my @c = (0, 0, 0);
      for my $k (0 .. $#wt) {
        my @p = rgb(\$full, 720, $first + $k, $y);
        $c[$_] += $wt[$k] * $p[$_] for 0 .. 2;
      }
      $rows[$y][$x] = \@c;
    }
  }
  for my $y (0 .. $h - 1) {
    my ($first, @wt) = @{$down[$y]};
    for my $x (0 .. $w - 1) {
      my @c = (0, 0, 0);
      for my $k (0 .. $#wt) {
        my $p = $rows[$first + $k][$x];
        $c[$_] += $wt[$k] * $p->[$_] for 0 .. 2;
      }
      my @s = rgb(\$shot, $sw, $x0 + $x, $y0 + $y);
      for my $ch (0 .. 2) {
        next if abs($s[$ch] - $c[$ch]) <= 1;
        printf "pixel (%d, %d) is %02x%02x%02x, want %02x%02x%02x\n", $x0 + $x, $y0 + $y, @s,
          map { int($_ + 0.5) } @c;
        exit 1;
      }
    }
  }
  exit 0;
}

die "unknown mode $mode\n";
