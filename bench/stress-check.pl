#!/usr/bin/perl
# Checks what one successful reader run of bench/stress wrote; prints the
# first problem found and exits 1, or exits 0.
#   stress-check.pl kelvory|tressik|pordin DIR TRAINING CREWTRNG
# TRAINING holds each rack's crew training in rack order, CREWTRNG the run's
# crew-training allowance: the report's Total column is recomputed from
# them and the selection strings of the combinations file.
use strict;
use warnings;

my ($program, $dir, $training, $crewtrng) = @ARGV;

sub problem { print "@_\n"; exit 1; }

sub slurp {
    my ($path) = @_;
    open(my $in, '<', $path) or problem("no file $path");
    local $/;
    return <$in>;
}

sub close_to {
    my ($a, $b) = @_;
    return abs($a - $b) <= 1e-5 * (abs($b) > 1 ? abs($b) : 1);
}

# Two pages in Ghostscript, without an error.
sub two_pages {
    my ($path) = @_;
    my $said = `gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=bbox '$path' 2>&1`;
    my $pages = () = $said =~ /^%%BoundingBox:/mg;
    problem("$path: $pages pages in Ghostscript") if $pages != 2;
    problem("$path: Ghostscript: $said") if $said =~ /Error/;
}

# Page 1's bars and the Total column's crew training, worked out again from
# the combinations file's selection strings.
sub check_report {
    my $report = slurp("$dir/report.ps");
    my @combos = split /\n/, slurp("$dir/combos.txt");
    my @names = split /\t/, shift @combos;
    shift @combos;
    my @strings = map { join '', split /\t/ } @combos;
    my @figures = split /\n/, slurp($training);
    my $allowance = (split /\n/, slurp($crewtrng))[0];
    for (@strings) {
        problem("a selection string of " . length($_) . " for " . @names . " racks")
            if length($_) != @names;
    }

    my (%index, @selected);
    @index{@names} = 0 .. $#names;
    my $used = 0;
    for my $s (@strings) {
        for my $p (0 .. $#names) {
            next if substr($s, $p, 1) ne '1';
            $selected[$p]++;
            $used += $figures[$p];
        }
    }
    while ($report =~ /^\d+ \((.*)\) (\S+) drawBar$/mg) {
        my ($name, $value) = ($1, $2);
        problem("a bar for $name, no such rack") unless exists $index{$name};
        my $expected = @strings ? ($selected[$index{$name}] // 0) / @strings * 100 : 0;
        problem("bar $name is $value, the strings give $expected")
            unless close_to($value, $expected);
    }
    my ($total) = $report =~ /\(Total\) \[\n\(([^)]*)\)\n\(([^)]*)\)\n/ ? ($2) : ();
    problem("no Total column") unless defined $total;
    my $expected = @strings && $allowance != 0 ? $used / (@strings * $allowance) * 100 : 0;
    problem("Total crew training is $total, the strings of page 1 give $expected")
        unless close_to($total, $expected);
    two_pages("$dir/report.ps");
}

# Every line of the graph and every row of its table holds one point per
# selection size.
sub check_resource_graph {
    my $graph = slurp("$dir/graph.ps");
    my %lengths;
    while ($graph =~ /^[^%\n][^\n]*\[ ([^\]]*)\] drawLine$/mg) {
        my @points = split ' ', $1;
        $lengths{scalar @points}++;
    }
    while ($graph =~ /^\[ ((?:\([^)]*\) )*)\]\ntableRow$/mg) {
        my @cells = $1 =~ /\(/g;
        $lengths{scalar @cells}++;
    }
    my @seen = sort keys %lengths;
    problem("lines and rows of " . join(', ', @seen) . " points") if @seen != 1;
    problem("lines without points") if $seen[0] == 0;
    two_pages("$dir/graph.ps");
}

# As many runtimes as success percentages.
sub check_runtime_graph {
    my $graph = slurp("$dir/graph.ps");
    my %count;
    for my $name (qw(DATAX DATAY)) {
        problem("no $name") unless $graph =~ /^\/$name\n\[\n(.*?)\] def$/ms;
        $count{$name} = () = $1 =~ /\n/g;
    }
    problem("$count{DATAX} runtimes, $count{DATAY} percentages")
        if $count{DATAX} != $count{DATAY} || $count{DATAX} == 0;
    two_pages("$dir/graph.ps");
}

if ($program eq 'kelvory') {
    check_report();
} elsif ($program eq 'tressik') {
    check_resource_graph();
} elsif ($program eq 'pordin') {
    check_runtime_graph();
} else {
    problem("unknown program $program");
}
exit 0;
