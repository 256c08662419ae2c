#!/usr/bin/perl
# Turns general-log rows (thread id, command, hex of the argument) into a
# script for the server's own client: the same statements in the same order,
# with a USE wherever the next statement came from a connection to another
# database.
use strict;
use warnings;

my %database;
my $current = '';
while (my $line = <STDIN>) {
    chomp $line;
    my ($thread, $command, $hex) = split /\t/, $line, 3;
    my $argument = pack('H*', $hex // '');
    if ($command eq 'Connect') {
        $database{$thread} = $1 if $argument =~ / on (\S*) using/;
    } elsif ($command eq 'Init DB') {
        $database{$thread} = $argument;
    } elsif ($command eq 'Query') {
        my $db = $database{$thread} // '';
        if ($db ne '' && $db ne $current) {
            print "USE `$db`;\n";
            $current = $db;
        }
        print "$argument;\n";
    }
}
